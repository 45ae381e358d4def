// Dialog templates read from the resources (see dialog_template.h).
#include "tests/support/win/dialog_template.h"

#include <cwctype>
#include <map>

#include "platform/win/wide.h"

namespace karvo::testing {
namespace {

// A reader over the template's words: strings and ordinals as DIALOGEX stores them.
class TemplateReader {
 public:
  // Only Read checks the bound; Skip and AlignToDword move the position freely, and the next Read
  // past the end fails.
  TemplateReader(const BYTE* data, size_t size) : data_(data), size_(size) {}

  bool ok() const { return ok_; }
  template <typename T>
  T Read() {
    // A read past the end gives a zero value and leaves ok() false for good, so a caller can read
    // a whole record and check ok() once.
    T value{};
    if (at_ + sizeof(T) > size_) {
      ok_ = false;
      return value;
    }
    memcpy(&value, data_ + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  // A string or an ordinal (0xFFFF and a number, given back as "#number"); an empty one is a single 0.
  std::wstring ReadStringOrOrdinal() {
    const WORD first = Read<WORD>();
    // For example the words 0xFFFF, 0x0080 come back as L"#128".
    if (first == 0xFFFF) return L"#" + std::to_wstring(Read<WORD>());
    std::wstring text;
    // Characters are taken up to the terminating 0, or until a read runs out, which returns the
    // part read with ok() false.
    for (WORD ch = first; ok_ && ch != 0; ch = Read<WORD>()) text += static_cast<wchar_t>(ch);
    return text;
  }
  void Skip(size_t bytes) { at_ += bytes; }
  // Rounds up to a multiple of four: 5, 6 and 7 become 8, and 8 stays 8.
  void AlignToDword() { at_ = (at_ + 3) & ~size_t{3}; }

 private:
  const BYTE* data_;
  size_t size_;
  size_t at_ = 0;
  bool ok_ = true;
};

// Only the six predefined class ordinals get names; any other class passes through as UTF-8, so an
// unknown ordinal stays "#140".
std::string ClassName(const std::wstring& name) {
  static constexpr struct {
    const wchar_t* ordinal;
    const char* name;
  } kPredefined[] = {{L"#128", "Button"},  {L"#129", "Edit"},      {L"#130", "Static"},
                     {L"#131", "ListBox"}, {L"#132", "ScrollBar"}, {L"#133", "ComboBox"}};
  for (const auto& predefined : kPredefined)
    if (name == predefined.ordinal) return predefined.name;
  return win::Utf8(name);
}

// EnumResourceNamesW callback: `ids` carries the vector's address, named templates are skipped,
// and TRUE keeps the enumeration going.
BOOL CALLBACK AddTemplateId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids) {
  if (IS_INTRESOURCE(name))
    reinterpret_cast<std::vector<int>*>(ids)->push_back(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
  return TRUE;
}

}  // namespace

std::vector<TemplateControl> DialogTemplateControls(int template_id) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(template_id), MAKEINTRESOURCEW(5));  // RT_DIALOG
  if (!found) return {};
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  TemplateReader reader(data, SizeofResource(module, found));
  // The fields follow DLGTEMPLATEEX order: version, signature, help ID, extended style, style,
  // item count, x, y, cx, cy, then menu, class and caption.
  reader.Read<WORD>();                           // version
  if (reader.Read<WORD>() != 0xFFFF) return {};  // not an extended template
  reader.Skip(sizeof(DWORD) * 2);                // help ID, extended style
  const DWORD style = reader.Read<DWORD>();
  const WORD count = reader.Read<WORD>();
  reader.Skip(sizeof(short) * 4);
  reader.ReadStringOrOrdinal();  // menu
  reader.ReadStringOrOrdinal();  // class
  reader.ReadStringOrOrdinal();  // caption
  // The font block is there only when the style asks for a font, and it must be passed over to
  // reach the first control.
  if (style & (DS_SETFONT | DS_SHELLFONT)) {
    reader.Skip(sizeof(WORD) * 2 + 2);  // point size, weight, italic, character set
    reader.ReadStringOrOrdinal();
  }
  std::vector<TemplateControl> controls;
  // A failed read ends the loop, so a truncated template yields only the controls read before it.
  for (WORD i = 0; i < count && reader.ok(); ++i) {
    reader.AlignToDword();
    reader.Skip(sizeof(DWORD) * 2);  // help ID, extended style
    TemplateControl control{};
    control.style = reader.Read<DWORD>();
    reader.Skip(sizeof(short) * 4);
    control.id = static_cast<int>(reader.Read<DWORD>());
    control.window_class = ClassName(reader.ReadStringOrOrdinal());
    const std::wstring caption = reader.ReadStringOrOrdinal();
    // A caption beginning with "#" is taken as an ordinal, such as a static's icon number, and
    // kept empty.
    control.caption = caption.starts_with(L"#") ? "" : win::Utf8(caption);
    reader.Skip(reader.Read<WORD>());  // creation data
    if (reader.ok()) controls.push_back(std::move(control));
  }
  return controls;
}

// Works on wide text, so the letter after "&" is one character; for example "Save &As" gives 'A',
// "R&&D" none, "&&&x" 'X', and a final lone "&" none.
std::optional<wchar_t> AccessKey(std::string_view caption) {
  const std::wstring text = win::Wide(caption);
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] == L'&') {
      ++i;
      continue;
    }
    return static_cast<wchar_t>(std::towupper(text[i + 1]));
  }
  return std::nullopt;
}

std::vector<int> DialogTemplateIds() {
  std::vector<int> ids;
  EnumResourceNamesW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(5), AddTemplateId,  // RT_DIALOG
                     reinterpret_cast<LONG_PTR>(&ids));
  return ids;
}

// The first control to use a key owns it; each later one adds one sentence naming itself and that
// owner, so three controls on 'A' give two.
std::vector<std::string> AccessKeyClashes(const std::vector<TemplateControl>& controls) {
  std::vector<std::string> clashes;
  std::map<wchar_t, std::string> owners;
  for (const TemplateControl& control : controls) {
    // SS_NOPREFIX is a static style, and other classes use that bit for styles of their own, so
    // the class is tested with it.
    if (control.window_class == "Static" && (control.style & SS_NOPREFIX)) continue;
    const std::optional<wchar_t> key = AccessKey(control.caption);
    if (!key) continue;
    // emplace leaves an existing entry alone, so when `fresh` is false `owner` points at the first
    // caption with this key.
    const auto [owner, fresh] = owners.emplace(*key, control.caption);
    if (!fresh)
      clashes.push_back("\"" + control.caption + "\" and \"" + owner->second + "\" share the access key " +
                        win::Utf8(std::wstring(1, *key)));
  }
  return clashes;
}

}  // namespace karvo::testing
