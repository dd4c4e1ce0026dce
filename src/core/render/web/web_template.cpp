/*
 * Reads a theme's mustache template once with the kainjow engine, checks every tag against the
 * parts its kind allows, and fills it for each page. The constructor cuts off an unclosed tail and
 * parses the body with the engine's own parser, so that PartCheck walks the same tree the renderer
 * uses and collects the w-KEY word names. The parsed engine is kept in a shared Parsed whose
 * escape is the identity. fill turns TemplateValues into engine data through toData, which rejects
 * names the check would not allow, renders, and appends the tail untouched.
 */
#include "render/web/web_template.h"

#include "common/run_error.h"

#include <algorithm>
#include <kainjow/mustache.hpp>
#include <stdexcept>

namespace vistrel {

namespace mu = kainjow::mustache;
using Component = mu::component<std::string>;

// Shared between copies of a ThemeTemplate; tail is the text from templateEnd on, appended after
// rendering and never given to the engine.
struct ThemeTemplate::Parsed {
    explicit Parsed(const std::string& text) : engine(text) {}
    mu::mustache engine;
    std::string tail;
};

namespace {

// Where the template ends: at an opening {{ that no }} follows, which the page template has
// always kept as text (a brace in a script, say).
std::size_t templateEnd(const std::string& text) {
    // Only a {{ after the last }} counts: in "a}}b{{c" the end is at the second {{, so "{{c"
    // becomes the tail; with no }} at all the first {{ starts the tail, and with no {{ after the
    // last }} the whole text is the template.
    const std::size_t lastClose = text.rfind("}}");
    const std::size_t open = text.find("{{", lastClose == std::string::npos ? 0 : lastClose + 2);
    return open == std::string::npos ? text.size() : open;
}

constexpr std::string_view kWordPrefix = "w-";

// Something must follow the prefix: "w-" alone is an ordinary part name, "w-home" is a word.
bool isWordPart(const std::string& name) {
    return name.size() > kWordPrefix.size() &&
           name.compare(0, kWordPrefix.size(), kWordPrefix) == 0;
}

const TemplatePart* findPart(const std::vector<TemplatePart>& parts, const std::string& name) {
    const auto found = std::find_if(parts.begin(), parts.end(),
                                    [&](const TemplatePart& part) { return part.name == name; });
    return found == parts.end() ? nullptr : &*found;
}

// Lists the parts for an error message, e.g. "crumbs (each with href, title)".
std::string partList(const std::vector<TemplatePart>& parts) {
    std::string list;
    for (const TemplatePart& part : parts) {
        list += (list.empty() ? "" : ", ") + part.name;
        for (std::size_t i = 0; i < part.itemParts.size(); ++i) {
            list += (i == 0 ? " (each with " : ", ") + part.itemParts[i];
        }
        list += part.itemParts.empty() ? "" : ")";
    }
    return list;
}

// Every tag of the parsed template names one of its parts; inside a list's section, the
// parts of its items too.
struct PartCheck {
    const std::vector<TemplatePart>& parts;
    const std::string& file;
    bool words;
    std::vector<std::string>& wordKeys;

    // items are the item parts visible inside the enclosing list section; at the top level there
    // are none, and a section that is not a list, or is inverted, passes the current items on
    // unchanged.
    void walk(const std::vector<Component>& children, const std::vector<std::string>& items) const {
        for (const Component& child : children) {
            const mu::mstch_tag<std::string>& tag = child.tag;
            switch (tag.type) {
            case mu::tag_type::variable:
            case mu::tag_type::unescaped_variable:
                known(tag.name, items);
                break;
            case mu::tag_type::section_begin:
            case mu::tag_type::section_begin_inverted: {
                known(tag.name, items);
                const TemplatePart* part = findPart(parts, tag.name);
                // An inverted section shows only where the list is empty: no item is there.
                const bool list = part != nullptr && !part->itemParts.empty() &&
                                  tag.type == mu::tag_type::section_begin;
                walk(child.children, list ? part->itemParts : items);
                break;
            }
            case mu::tag_type::partial:
                // A partial is refused while the template is read, so no page fails on it later.
                throw RunError("The template includes {{>" + tag.name +
                                   "}}; a theme's templates include no other file.",
                               file, "template includes a file");
            default:
                break;
            }
        }
    }

    // Word names are collected once each rather than checked, since any key is allowed; otherwise
    // a top-level part or an item part of the enclosing list passes, and anything else throws
    // RunError listing the allowed parts.
    void known(const std::string& name, const std::vector<std::string>& items) const {
        if (words && isWordPart(name)) {
            const std::string key = name.substr(kWordPrefix.size());
            if (std::find(wordKeys.begin(), wordKeys.end(), key) == wordKeys.end()) {
                wordKeys.push_back(key);
            }
            return;
        }
        if (findPart(parts, name) != nullptr ||
            std::find(items.begin(), items.end(), name) != items.end()) {
            return;
        }
        throw RunError("The template names {{" + name + "}}, which is none of its parts (" +
                           partList(parts) + ").",
                       file, "unknown template part");
    }
};

// Mirrors PartCheck for values: a name that is neither a word, a part nor an item part is the
// program's mistake (logic_error), not the theme's. Items are converted with no top-level parts
// and words off, so an item may set only its list's item parts.
mu::data toData(const TemplateValues& values, const std::vector<TemplatePart>& parts,
                const std::vector<std::string>& items, const std::string& file, bool words) {
    mu::data data{mu::data::type::object};
    for (const auto& [name, value] : values.values()) {
        if (!(words && isWordPart(name)) && findPart(parts, name) == nullptr &&
            std::find(items.begin(), items.end(), name) == items.end()) {
            throw std::logic_error("the template " + file + " has no part " + name);
        }
        if (const auto* text = std::get_if<std::string>(&value)) {
            // Empty text is not set, so that {{#part}} can tell.
            data[name] = text->empty() ? mu::data(false) : mu::data(*text);
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            data[name] = mu::data(*flag);
        } else {
            const TemplatePart* part = findPart(parts, name);
            // A list value needs a part declared with item parts; a text part given a list throws.
            if (part == nullptr || part->itemParts.empty()) {
                throw std::logic_error("the template " + file + " has no list " + name);
            }
            mu::data list{mu::data::type::list};
            for (const TemplateValues& item : std::get<std::vector<TemplateValues>>(value)) {
                list.push_back(toData(item, {}, part->itemParts, file, false));
            }
            data[name] = std::move(list);
        }
    }
    return data;
}

} // namespace

TemplateValues& TemplateValues::text(const std::string& name, std::string value) {
    m_values[name] = std::move(value);
    return *this;
}

TemplateValues& TemplateValues::flag(const std::string& name, bool value) {
    m_values[name] = value;
    return *this;
}

TemplateValues& TemplateValues::list(const std::string& name, std::vector<TemplateValues> items) {
    m_values[name] = std::move(items);
    return *this;
}

ThemeTemplate::ThemeTemplate(std::string text, const std::vector<TemplatePart>& parts,
                             std::string file, bool words)
    : m_text(std::move(text)), m_file(std::move(file)), m_parts(parts), m_words(words) {
    const std::size_t end = templateEnd(m_text);
    const std::string body = m_text.substr(0, end);
    // The engine's own parser, so that the check reads the template as the filling will.
    mu::context<std::string> context;
    mu::context_internal<std::string> internal{context};
    Component root;
    std::string error;
    const mu::parser<std::string> parser{body, internal, root, error};
    // A non-empty error means the body did not parse; the tree is not walked then.
    if (!error.empty()) {
        throw RunError("The template cannot be read: " + error + ".", m_file, "not a template");
    }
    PartCheck{m_parts, m_file, m_words, m_wordKeys}.walk(root.children, {});
    m_parsed = std::make_shared<Parsed>(body);
    m_parsed->tail = m_text.substr(end);
    // Values are page text the program has escaped already.
    m_parsed->engine.set_custom_escape([](const std::string& text) { return text; });
}

std::string ThemeTemplate::fill(const TemplateValues& values) const {
    // Only a default-constructed ThemeTemplate has no parsed engine; the other constructor either
    // sets it or throws.
    if (!m_parsed) {
        throw std::logic_error("a template that was never read is filled");
    }
    const mu::data data = toData(values, m_parts, {}, m_file, m_words);
    std::string out;
    // Room for the template plus its values, to limit reallocation while pieces are appended.
    out.reserve(m_text.size() + 4096);
    const mu::mustache::render_handler append = [&out](const std::string& piece) { out += piece; };
    // Nothing in a checked template changes the engine while it renders (no partials, no
    // lambdas), so one parsed template serves every page.
    m_parsed->engine.render(data, append);
    return out + m_parsed->tail;
}

} // namespace vistrel
