#include "common/html_text.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

TEST(HtmlText, FileNamesInAttributesArePercentEncodedBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"test0001.jpg", "test0001.jpg"},
        {"A-z_0.9~", "A-z_0.9~"},
        {"Forest at dusk.jpg", "Forest%20at%20dusk.jpg"},
        {"\"><script>alert(1)<!--.jpg", "%22%3E%3Cscript%3Ealert%281%29%3C%21--.jpg"},
        {"q?x#1%41&'.jpg", "q%3Fx%231%2541%26%27.jpg"},
        {"tab\tcr\rlf\n", "tab%09cr%0Dlf%0A"},
        {"\xC3\xA9t\xC3\xA9.jpg", "%C3%A9t%C3%A9.jpg"},
        {"bad\xFF.jpg", "bad%FF.jpg"},
        {"back\\slash x\" onmouseover=\"a", "back%5Cslash%20x%22%20onmouseover%3D%22a"},
        {"", ""},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(encodeUrlName(name), expected) << name;
    }
}

TEST(HtmlText, FileNamesAsTextAreEscapedToPureAscii) {
    const std::pair<std::string, std::string> cases[] = {
        {"test0001.jpg", "test0001.jpg"},
        {"Forest at dusk.jpg", "Forest at dusk.jpg"},
        {"\"><script>&amp;", "&quot;&gt;&lt;script&gt;&amp;amp;"},
        {"it's", "it's"},
        {"tab\tlf\n", "tab&#x9;lf&#xA;"},
        {"\xC3\xA9t\xC3\xA9", "&#xE9;t&#xE9;"},
        {"\xE2\x82\xAC \xF0\x9F\x93\xB7", "&#x20AC; &#x1F4F7;"},
        // Bytes that are not UTF-8: stray, overlong, surrogate, cut short.
        {"bad\xFF", "bad&#xFFFD;"},
        {"\xC0\xAF", "&#xFFFD;&#xFFFD;"},
        {"\xED\xA0\x80", "&#xFFFD;&#xFFFD;&#xFFFD;"},
        {"cut\xE2\x82", "cut&#xFFFD;&#xFFFD;"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(escapeHtmlText(text), expected) << text;
    }
}

// Captions are kept as page text; alt texts and descriptions are written from their plain
// text, which must hold each character once and not a reference to it.
TEST(HtmlText, PageTextReadsBackAsPlainUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"Caf&#xE9; Z&#xFC;rich", "Caf\xC3\xA9 Z\xC3\xBCrich"},
        {"Caf&#233; &#XE9;&#xe9;", "Caf\xC3\xA9 \xC3\xA9\xC3\xA9"},
        {"&#x20AC; &#8364; &#x1F4F7;", "\xE2\x82\xAC \xE2\x82\xAC \xF0\x9F\x93\xB7"},
        {"&#x7F; &#x80; &#x7FF; &#x800; &#xFFFF; &#x10000; &#x10FFFF;",
         "\x7F \xC2\x80 \xDF\xBF \xE0\xA0\x80 \xEF\xBF\xBF \xF0\x90\x80\x80 "
         "\xF4\x8F\xBF\xBF"},
        {"it&#39;s &#x27;q&#x27;", "it's 'q'"},
        {"tab&#x9;lf&#xA;", "tab\tlf\n"},
        // References to no character read as the replacement character.
        {"&#0; &#xD800; &#x110000; &#99999999999999999999;",
         "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},
        // Not references: kept as written.
        {"&#; &#x; &#12 &#xG1; &#-1; & #233;", "&#; &#x; &#12 &#xG1; &#-1; & #233;"},
        {"&amp;#xE9; &amp;amp;", "&#xE9; &amp;"},
        {"<b>Sea</b> &lt;&gt; &quot;sky&quot;", "Sea <> \"sky\""},
        {"&eacute; &bogus;", "&eacute; &bogus;"},
    };
    for (const auto& [html, expected] : cases) {
        EXPECT_EQ(textFromHtml(html), expected) << html;
    }
}

// What the page text of any file name says comes back whole.
TEST(HtmlText, EscapedTextReadsBackAsItWas) {
    for (const std::string text : {"Caf\xC3\xA9 Z\xC3\xBCrich", "\"><script>&amp;", "tab\tlf\n",
                                   "\xE2\x82\xAC \xF0\x9F\x93\xB7", "plain.jpg"}) {
        EXPECT_EQ(textFromHtml(escapeHtmlText(text)), text) << text;
    }
}

} // namespace
} // namespace vistrel
