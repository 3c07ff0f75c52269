// tamrel_catalogue: writes the catalogue file (docs/actions.txt) from the action table, read in
// this process. scripts/catalogue.sh runs it after a change of the table; the tests then hold
// the plug-in to what it wrote.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <cstdio>
#include "actions/action_table.h"
#include "actions_catalogue.h"
#include "support/text.h"

namespace {
std::string Utf8(const wchar_t* text) { return text ? WideToUtf8(text) : std::string(); }

const char* KindWord(TFieldKind kind) {
  switch (kind) {
    case fkObject: return "object";
    case fkMemo: return "memo";
    case fkCombo: return "combo";
    default: return "text";
  }
}

catalogue::TEntry EntryOf(const TActionRow& row) {
  catalogue::TEntry e;
  e.Id = row.Id;
  e.Name = row.Name;
  if (row.Id == 0) return e;
  e.Hint = row.Hint;
  e.Count = row.Count;
  e.HasEditor = row.EditorTitle != nullptr;
  e.EditorTitle = Utf8(row.EditorTitle);
  for (size_t i = 0; i < row.Types.size(); ++i) {
    catalogue::TParameter p;
    p.Type = row.Types[i];
    if (i < row.Fields.size() && row.Fields[i].Caption) {
      const TFieldSpec& spec = row.Fields[i];
      p.HasField = true;
      p.Field.Kind = KindWord(spec.Kind);
      p.Field.Height = spec.Height;
      p.Field.Caption = Utf8(spec.Caption);
      for (const wchar_t* word : spec.Options) p.Field.Choices.push_back(Utf8(word));
    }
    e.Parameters.push_back(p);
  }
  return e;
}
}  // namespace

int main() {
  // Lines end in a line feed alone: the file is checked in and read on Unix.
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<catalogue::TEntry> entries;
  for (const TActionRow& row : ActionTable()) entries.push_back(EntryOf(row));
  const std::string text = catalogue::Format(entries);
  // What it writes must read back as the same entries.
  std::vector<catalogue::TEntry> back;
  std::string error;
  if (!catalogue::Parse(text, back, error) || catalogue::Format(back) != text) {
    std::fprintf(stderr, "tamrel_catalogue: the written text does not read back: %s\n", error.c_str());
    return 1;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
