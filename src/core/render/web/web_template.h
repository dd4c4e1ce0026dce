#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vistrel {

// A theme's templates, in mustache (kainjow/mustache): {{part}} puts a part in,
// {{#part}}...{{/part}} shows what it holds where the part is set (once, or for each item of
// a list), {{^part}}...{{/part}} where it is not, {{! ... }} is a comment. Every value is page
// text the program has escaped already, so {{part}} and {{{part}}} both put it in as it is,
// and nothing a value holds is ever read for parts itself. Templates that take words name a
// word of the page's language as {{w-KEY}} (see WebWords).

// A part a template may name: text, or a list whose items have parts of their own.
struct TemplatePart {
    std::string name;
    std::vector<std::string> itemParts{}; // a list's; empty: the part is text
};

// The values a template is filled with. A part left out, empty text and a false flag are
// all "not set": nothing is put in, and {{#part}} shows nothing.
class TemplateValues {
public:
    // Page text, escaped already.
    TemplateValues& text(const std::string& name, std::string value);
    // Set or not, for {{#name}} and {{^name}}; {{name}} puts nothing in.
    TemplateValues& flag(const std::string& name, bool value);
    TemplateValues& list(const std::string& name, std::vector<TemplateValues> items);

    using Value = std::variant<std::string, bool, std::vector<TemplateValues>>;
    const std::map<std::string, Value>& values() const { return m_values; }

private:
    std::map<std::string, Value> m_values;
};

// A template read and checked once, filled for every page.
class ThemeTemplate {
public:
    ThemeTemplate() = default;
    // Throws RunError naming file when the text is not a template, names a part it does
    // not have, or includes another template ({{>name}}). An opening {{ that nothing
    // closes is text. With words, a part named w-KEY is a word, whichever the key.
    ThemeTemplate(std::string text, const std::vector<TemplatePart>& parts, std::string file,
                  bool words = false);

    const std::string& text() const { return m_text; }
    const std::string& file() const { return m_file; }
    // The keys of the words the template names ({{w-KEY}}), each once.
    const std::vector<std::string>& wordKeys() const { return m_wordKeys; }

    // The template with the values put in. A value for a part the template does not have
    // is the program's mistake: std::logic_error.
    std::string fill(const TemplateValues& values) const;

private:
    struct Parsed;
    std::string m_text;
    std::string m_file;
    std::vector<TemplatePart> m_parts;
    bool m_words = false;
    std::vector<std::string> m_wordKeys;
    std::shared_ptr<Parsed> m_parsed;
};

} // namespace vistrel
