// Writes the author's guide (docs/guide.md) as one HTML file for the release zip:
//   node scripts/guide-html.mjs <guide.md> <output.html> <version>
// Headings get the ids GitHub gives them, which the guide's own links use, and every picture the
// guide shows is embedded as a data: URI, so the one file is complete wherever it is opened. A
// picture that is missing stops the conversion.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, extname, resolve } from 'node:path';
import { Marked } from 'marked';

const [input, output, version] = process.argv.slice(2);
if (!input || !output || !version) {
  console.error('usage: node guide-html.mjs <guide.md> <output.html> <version>');
  process.exit(2);
}

const pictureTypes = { '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.gif': 'image/gif',
                       '.svg': 'image/svg+xml', '.webp': 'image/webp' };
const escapeHtml = (text) => text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
const plainText = (html) => html.replace(/<[^>]*>/g, '')
  .replace(/&(amp|lt|gt|quot|#39);/g, (m, e) => ({ amp: '&', lt: '<', gt: '>', quot: '"', '#39': "'" })[e]);

// GitHub's heading ids: lower case, punctuation dropped, spaces to hyphens, repeats numbered.
const usedIds = new Map();
function headingId(text) {
  const base = text.trim().toLowerCase().replace(/[^\p{L}\p{N}\s_-]/gu, '').replace(/\s/g, '-');
  const seen = usedIds.get(base) ?? 0;
  usedIds.set(base, seen + 1);
  return seen === 0 ? base : `${base}-${seen}`;
}

function embeddedPicture(href) {
  if (/^(data:|[a-z][a-z0-9+.-]*:\/\/)/i.test(href)) return href;
  const file = resolve(dirname(input), decodeURI(href));
  const type = pictureTypes[extname(file).toLowerCase()];
  if (!type) throw new Error(`${href}: not a picture type the guide can embed`);
  return `data:${type};base64,${readFileSync(file).toString('base64')}`;
}

const marked = new Marked({ gfm: true });
marked.use({
  renderer: {
    heading({ tokens, depth }) {
      const html = this.parser.parseInline(tokens);
      return `<h${depth} id="${escapeHtml(headingId(plainText(html)))}">${html}</h${depth}>\n`;
    },
    image({ href, title, text }) {
      const titleAttribute = title ? ` title="${escapeHtml(title)}"` : '';
      return `<img src="${embeddedPicture(href)}" alt="${escapeHtml(text)}"${titleAttribute}>`;
    },
  },
});

const markdown = readFileSync(input, 'utf8');
const body = marked.parse(markdown);
const title = (markdown.match(/^# (.+)$/m)?.[1] ?? 'tamrelDesk').trim();
const page = `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escapeHtml(title)} (version ${escapeHtml(version)})</title>
<style>
body { font-family: "Segoe UI", "DejaVu Sans", sans-serif; line-height: 1.5; max-width: 60rem; margin: 2rem auto; padding: 0 1rem; color: #1f2328; }
code, pre { font-family: Consolas, "DejaVu Sans Mono", monospace; font-size: 0.92em; }
pre { background: #f6f8fa; padding: 0.8rem; overflow-x: auto; border-radius: 4px; }
code { background: #f6f8fa; padding: 0.1em 0.3em; border-radius: 3px; }
pre code { background: none; padding: 0; }
table { border-collapse: collapse; margin: 1rem 0; }
th, td { border: 1px solid #d0d7de; padding: 0.3rem 0.6rem; vertical-align: top; text-align: left; }
h2 { border-bottom: 1px solid #d0d7de; padding-bottom: 0.2rem; margin-top: 2.5rem; }
img { max-width: 100%; }
.version { color: #59636e; }
</style>
</head>
<body>
<p class="version">tamrelDesk ${escapeHtml(version)}</p>
${body}</body>
</html>
`;
writeFileSync(output, page);
