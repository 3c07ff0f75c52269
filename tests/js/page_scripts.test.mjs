// The bridge and console-capture scripts, as the engine runs them in every document.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { dumpScripts, launchBrowser, newContext, posted, consoleMessages, ORIGIN, CONSOLE_PREFIX, repoRoot } from './harness.mjs';

let texts;
let browser;

const PAGE = `<!doctype html><html><head><title>page</title>
<script>window.seenAtParse = { bridge: typeof window.tamrelDesk, capture: window.__tamrelDebugInstalled };
console.log("from the page's own script");</script></head><body><p>page</p></body></html>`;

before(async () => {
  texts = dumpScripts();
  browser = await launchBrowser();
});
after(async () => { await browser?.close(); });

async function openPage({ files = {}, pre = '', path = '/page.html' } = {}) {
  const context = await newContext(browser, texts.initScript, { files: { '/page.html': PAGE, ...files }, pre });
  const page = await context.newPage();
  const real = [];  // what reached the page's real console
  page.on('console', (m) => real.push({ type: m.type(), text: m.text() }));
  await page.goto(ORIGIN + path);
  return { context, page, real };
}

// A script file's text as the build embeds it: CR LF read as LF, without the file's final break.
function scriptFile(name) {
  return readFileSync(path.join(repoRoot, 'src', 'browser', 'scripts', name), 'utf8')
    .replace(/\r\n/g, '\n').replace(/\n$/, '');
}

test('the plug-in carries the script files as they are, comments and line breaks included', () => {
  const files = { bridge: scriptFile('bridge.js'), consoleCapture: scriptFile('console_capture.js') };
  assert.deepEqual({ bridge: texts.bridge, consoleCapture: texts.consoleCapture }, files);
  for (const text of Object.values(files)) {
    assert.ok(text.split('\n').length > 10, 'a readable script of many lines');
    assert.match(text, /^\s*\/\/ /m, 'with its comments');
    assert.doesNotMatch(text, /\r/);
  }
});

test('the init script is the stored text split into lines, each ended by CR LF', () => {
  assert.equal(texts.stored, texts.bridge + '\n\r' + texts.consoleCapture);
  const lines = (text) => text.replace(/\n/g, '\r\n');
  assert.equal(texts.initScript, lines(texts.bridge) + '\r\n\r\n' + lines(texts.consoleCapture) + '\r\n');
});

test('both scripts run before the page and once per document', async () => {
  const { context, page } = await openPage();
  try {
    assert.deepEqual(await page.evaluate(() => window.seenAtParse), { bridge: 'object', capture: true });
    const first = await page.evaluate(() => {
      window.firstBridge = window.tamrelDesk;
      window.firstLog = console.log;
      return { version: window.tamrelDesk.version, ready: window.__host.ready };
    });
    assert.deepEqual(first, { version: '1.0', ready: 1 });
    assert.equal(consoleMessages(await posted(page)).map((m) => m.message).join('|'), "from the page's own script");

    // The stored text and the init script run again: both guards stop them.
    for (const text of [texts.stored, texts.initScript]) await page.evaluate((t) => (0, eval)(t), text);
    const again = await page.evaluate(() => {
      const received = [];
      window.tamrelDesk.onMessage((d) => received.push(d));
      window.__host.posted.length = 0;
      window.__host.post('once');
      console.log('counted once');
      return { same: window.tamrelDesk === window.firstBridge, sameLog: console.log === window.firstLog,
               ready: window.__host.ready, received, posts: window.__host.posted.length };
    });
    assert.deepEqual(again, { same: true, sameLog: true, ready: 1, received: ['once'], posts: 1 });

    // A new document gets a new bridge and one more "tamrelDeskReady".
    await page.goto(ORIGIN + '/page.html?second');
    assert.deepEqual(await page.evaluate(() => ({ ready: window.__host.ready, fresh: window.firstBridge === undefined,
                                                   version: window.tamrelDesk.version })),
                     { ready: 1, fresh: true, version: '1.0' });
  } finally {
    await context.close();
  }
});

test('postMessage sends strings unchanged and other values as JSON', async () => {
  const { context, page } = await openPage();
  try {
    const cases = [
      ['hello', 'hello'], ['{"a":1}', '{"a":1}'], ['"quoted"', '"quoted"'], ['', ''], ['Zo\u00eb \u{1F600}', 'Zo\u00eb \u{1F600}'],
      [42, '42'], [-0.5, '-0.5'], [true, 'true'], [null, 'null'],
      [{ a: 1, b: [true, null], c: 'x' }, '{"a":1,"b":[true,null],"c":"x"}'], [[1, 'two', { three: 3 }], '[1,"two",{"three":3}]'],
    ];
    const sent = await page.evaluate((values) => {
      window.__host.posted.length = 0;
      values.forEach((v) => window.tamrelDesk.postMessage(v));
      return window.__host.posted.slice();
    }, cases.map((c) => c[0]));
    assert.deepEqual(sent, cases.map((c) => c[1]));
    for (const s of sent) assert.equal(typeof s, 'string');

    const cyclic = await page.evaluate(() => {
      window.__host.posted.length = 0;
      const o = { name: 'loop' };
      o.self = o;
      try { window.tamrelDesk.postMessage(o); return 'no exception'; } catch (e) {
        return { name: e.name, posted: window.__host.posted.length };
      }
    });
    assert.deepEqual(cyclic, { name: 'TypeError', posted: 0 });
  } finally {
    await context.close();
  }
});

test('message handlers run in order; a throwing one is logged and stops nothing', async () => {
  const { context, page, real } = await openPage();
  try {
    const result = await page.evaluate(() => {
      const order = [];
      window.tamrelDesk.onMessage((d) => order.push('first:' + d));
      window.tamrelDesk.onMessage(() => { throw new Error('handler failed'); });
      window.tamrelDesk.onMessage('not a function');
      window.tamrelDesk.onMessage({ handleEvent() { order.push('object'); } });
      window.tamrelDesk.onMessage((d) => order.push('third:' + d));
      window.addEventListener('tamrelDeskMessage', (e) => order.push('event:' + e.detail));
      window.__host.posted.length = 0;
      window.__host.post('ping');
      window.__host.post('{"n":2}');
      return { order, posted: window.__host.posted.slice() };
    });
    assert.deepEqual(result.order, ['first:ping', 'third:ping', 'event:ping',
                                    'first:{"n":2}', 'third:{"n":2}', 'event:{"n":2}']);
    const logged = consoleMessages(result.posted);
    assert.deepEqual(logged.map((m) => m.level), ['error', 'error']);
    for (const m of logged) assert.match(m.message, /^Error: handler failed\n\s+at /, 'the error is logged with its stack');
    assert.ok(real.some((m) => m.type === 'error' && m.text.includes('handler failed')), 'the real console got the error too');
  } finally {
    await context.close();
  }
});

test('each console level is posted with its level and still reaches the console', async () => {
  const { context, page, real } = await openPage();
  try {
    const start = Date.now();
    const sent = await page.evaluate(() => {
      window.__host.posted.length = 0;
      ['log', 'info', 'warn', 'error', 'debug'].forEach((level) => console[level]('text of ' + level));
      return window.__host.posted.slice();
    });
    const messages = consoleMessages(sent);
    assert.equal(messages.length, 5);
    assert.deepEqual(messages.map((m) => [m.level, m.message]),
                     ['log', 'info', 'warn', 'error', 'debug'].map((l) => [l, 'text of ' + l]));
    for (const m of messages) {
      assert.deepEqual(Object.keys(JSON.parse(m.raw)), ['level', 'message', 'time', 'url']);
      assert.equal(new Date(m.time).toISOString(), m.time);
      assert.ok(Date.parse(m.time) >= start - 1000 && Date.parse(m.time) <= Date.now() + 1000);
      assert.equal(m.url, ORIGIN + '/page.html');
    }
    assert.equal(sent[0], CONSOLE_PREFIX + messages[0].raw);
    const realTypes = { log: 'log', info: 'info', warn: 'warning', error: 'error', debug: 'debug' };
    for (const [level, type] of Object.entries(realTypes)) {
      assert.ok(real.some((m) => m.type === type && m.text === 'text of ' + level), `${level} reached the console`);
    }
  } finally {
    await context.close();
  }
});

test('console arguments become texts joined by single spaces', async () => {
  const { context, page } = await openPage();
  try {
    const { cases, stack } = await page.evaluate(() => {
      const cyclic = {};
      cyclic.self = cyclic;
      const error = new Error('kept');
      const calls = [
        ['a', 1, { b: 2 }],
        ['before', undefined, function named() {}, 'after'],
        [error, null, [1, 'x'], '"quoted" \\ text'],
        [cyclic, 5n, Symbol('s')],
        [],
      ];
      window.__host.posted.length = 0;
      calls.forEach((args) => console.log(...args));
      return { cases: window.__host.posted.slice(), stack: error.stack };
    });
    assert.match(stack, /^Error: kept\n/);
    assert.deepEqual(consoleMessages(cases).map((m) => m.message), [
      'a 1 {"b":2}',
      'before   after',
      stack + ' null [1,"x"] "quoted" \\ text',
      '[object Object] 5 ',   // a Symbol has no JSON text; String(symbol) is never reached
      '',
    ]);
  } finally {
    await context.close();
  }
});

test('a console method missing before the capture is still captured', async () => {
  const pre = 'delete console.debug; console.info = undefined;';
  const { context, page, real } = await openPage({ pre });
  try {
    const out = await page.evaluate(() => {
      window.__host.posted.length = 0;
      let escaped = null;
      try { console.debug('quiet debug'); console.info('quiet info'); console.log('loud'); } catch (e) { escaped = String(e); }
      return { escaped, posted: window.__host.posted.slice() };
    });
    assert.equal(out.escaped, null);
    assert.deepEqual(consoleMessages(out.posted).map((m) => [m.level, m.message]),
                     [['debug', 'quiet debug'], ['info', 'quiet info'], ['log', 'loud']]);
    assert.ok(real.some((m) => m.text === 'loud'));
    assert.ok(!real.some((m) => m.text.startsWith('quiet')), 'the missing methods are not called');
  } finally {
    await context.close();
  }
});

test('uncaught errors are posted with file and line', async () => {
  const files = {
    '/errors.html': '<!doctype html><script src="/boom.js"></script><p>after</p>\n<script>\nwindow.after = true;\nnull.property;\n</script>',
    '/boom.js': '// line 1\n\nthrow new Error("boom");\n',
  };
  const { context, page } = await openPage({ files, path: '/errors.html' });
  try {
    await page.evaluate(() => new Promise((r) => { setTimeout(() => { throw new RangeError('later'); }); setTimeout(r, 50); }));
    const messages = consoleMessages(await posted(page)).filter((m) => m.level === 'uncaught');
    assert.equal(messages.length, 3);
    assert.equal(messages[0].message, `Uncaught Error: boom (${ORIGIN}/boom.js:3)`);
    assert.match(messages[1].message, new RegExp(`^Uncaught TypeError: .*property.* \\(${ORIGIN}/errors\\.html:4\\)$`));
    assert.match(messages[2].message, /^Uncaught RangeError: later \(.*:\d+\)$/);
    for (const m of messages) assert.equal(m.url, ORIGIN + '/errors.html');
    assert.equal(await page.evaluate(() => window.after), true);
  } finally {
    await context.close();
  }
});

test('unhandled rejections are posted with their reason as text', async () => {
  const { context, page } = await openPage();
  try {
    await page.evaluate(() => {
      window.__host.posted.length = 0;
      Promise.reject('plain reason');
      Promise.reject({ code: 7 });
      Promise.reject(new Error('gone'));
      Promise.reject(undefined);
      Promise.reject('handled later').catch(() => {});
    });
    await page.waitForFunction(() => window.__host.posted.length >= 4);
    await page.evaluate(() => new Promise((r) => setTimeout(r, 50)));
    const messages = consoleMessages(await posted(page));
    assert.deepEqual(messages.map((m) => [m.level, m.message.split('\n')[0]]), [
      ['unhandledrejection', 'plain reason'],
      ['unhandledrejection', '{"code":7}'],
      ['unhandledrejection', 'Error: gone'],
      ['unhandledrejection', ''],
    ]);
  } finally {
    await context.close();
  }
});

test('an Error is written as its stack, or as name and message; other values as before', async () => {
  const { context, page } = await openPage();
  try {
    const { sent, expected } = await page.evaluate(async () => {
      class ValidationError extends Error {
        constructor(message) { super(message); this.name = 'ValidationError'; }
      }
      const failed = new Error('failed');
      const typed = new TypeError('typed');
      const sub = new ValidationError('bad input');
      const rejected = new RangeError('rejected');
      const bare = new SyntaxError('no stack');
      Object.defineProperty(bare, 'stack', { value: undefined });
      const touchy = { get stack() { throw new Error('no'); }, name: 'N', message: 'M', code: 1 };
      window.__host.posted.length = 0;
      console.error(failed);
      console.log('x', typed);
      console.warn(sub);
      console.info(bare, { name: 'AbortError', message: 'stopped' }, { name: 'only a name' });
      console.debug(touchy);
      Promise.reject(rejected);
      Promise.reject({ code: 7, message: 'plain object' });
      Promise.reject(sub);
      await new Promise((r) => setTimeout(r, 50));
      return {
        sent: window.__host.posted.slice(),
        expected: [
          ['error', failed.stack], ['log', 'x ' + typed.stack], ['warn', sub.stack],
          ['info', 'SyntaxError: no stack AbortError: stopped {"name":"only a name"}'], ['debug', '[object Object]'],
          ['unhandledrejection', rejected.stack], ['unhandledrejection', '{"code":7,"message":"plain object"}'],
          ['unhandledrejection', sub.stack],
        ],
      };
    });
    assert.match(expected[0][1], /^Error: failed\n\s+at /);
    assert.match(expected[2][1], /^ValidationError: bad input\n\s+at /);
    assert.match(expected[5][1], /^RangeError: rejected\n\s+at /);
    assert.deepEqual(consoleMessages(sent).map((m) => [m.level, m.message]), expected);
  } finally {
    await context.close();
  }
});

test("the guide's helper sends a text as ASCII JSON that reads as the text", async () => {
  const guide = readFileSync(path.join(repoRoot, 'docs', 'guide.md'), 'utf8');
  const helper = guide.match(/```js\n(function sendText[\s\S]*?\n})\n```/)[1];
  assert.equal(helper.split('\n').length, 5);
  const { context, page } = await openPage();
  try {
    const texts = ['\u738b\u5c0f\u660e', 'caf\u00e9 \u20ac', 'emoji \u{1F600}', 'lone \uD800', 'say "hi" \\ back\n', ''];
    const sent = await page.evaluate(({ helper, texts }) => {
      (0, eval)(helper);
      window.__host.posted.length = 0;
      texts.forEach((t) => window.sendText(t));
      return window.__host.posted.slice();
    }, { helper, texts });
    assert.equal(sent[0], '"\\u738b\\u5c0f\\u660e"');
    for (const s of sent) assert.match(s, /^[\x20-\x7e]*$/);
    assert.deepEqual(sent.map((s) => JSON.parse(s)), texts);
  } finally {
    await context.close();
  }
});

// In the dumped scripts the token is the placeholder (CONSOLE_PREFIX); each browser host writes
// its own there.
test('tamrelDesk.call posts the call after the token and settles by the answer of its id', async () => {
  const { context, page } = await openPage();
  try {
    const result = await page.evaluate(async () => {
      const seen = [];
      window.tamrelDesk.onMessage((d) => seen.push(d));
      window.__host.posted.length = 0;
      const first = window.tamrelDesk.call('total', 'North', { n: 1 });
      const second = window.tamrelDesk.call('fail').catch((e) => e.constructor.name + ': ' + e.message);
      const calls = window.__host.posted.slice();
      const ids = calls.map((c) => c.split('\n')[1]);
      // The publication's own text that looks like an answer is a message like any other.
      window.__host.post(JSON.stringify({ tamrelDeskCall: ids[0], kind: 'json', value: 0 }));
      window.__host.post({ tamrelDeskCall: 'other-document.1', kind: 'json', value: 'lost' });
      window.__host.post({ tamrelDeskCall: ids[1], kind: 'error', value: 'no such thing' });
      window.__host.post({ tamrelDeskCall: ids[0], kind: 'json', value: { total: 4250 } });
      window.__host.post({ tamrelDeskCall: ids[0], kind: 'json', value: 'answered twice' });
      const answers = [await first, await second];
      const refused = await window.tamrelDesk.call('a\nb').catch((e) => e.constructor.name);
      return { calls, answers, seen, refused, posted: window.__host.posted.length };
    });
    assert.equal(result.calls.length, 2);
    assert.match(result.calls[0], /^__TAMREL_CONSOLE__call\n[0-9a-z]+-[0-9a-z]+\.1\ntotal\n\[\"North\",\{"n":1\}\]$/);
    assert.match(result.calls[1], /^__TAMREL_CONSOLE__call\n[0-9a-z]+-[0-9a-z]+\.2\nfail\n\[\]$/);
    assert.deepEqual(result.answers, [{ total: 4250 }, 'Error: no such thing']);
    assert.equal(result.seen.length, 1, 'only the text reached the message handlers');
    assert.equal(result.refused, 'TypeError');
    assert.equal(result.posted, 2, 'a refused name posts nothing');
  } finally {
    await context.close();
  }
});

test('the page cannot reach the token: its own sends are text, however they begin', async () => {
  const { context, page } = await openPage();
  try {
    const result = await page.evaluate(() => {
      // A page that replaces postMessage afterwards sees nothing of the plug-in's own messages.
      const spied = [];
      window.chrome.webview.postMessage = (v) => spied.push(v);
      window.__host.posted.length = 0;
      console.log('still captured');
      window.tamrelDesk.call('f');
      return { spied, posted: window.__host.posted.slice() };
    });
    assert.deepEqual(result.spied, []);
    assert.equal(result.posted.length, 2);
    assert.equal(JSON.parse(result.posted[0].slice(CONSOLE_PREFIX.length)).message, 'still captured');
    assert.match(result.posted[1], /^__TAMREL_CONSOLE__call\n/);
  } finally {
    await context.close();
  }
});
