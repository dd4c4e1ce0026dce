#pragma once

#include <string>
#include <string_view>

namespace vistrel {

// A file name as it goes into an href or src attribute: every byte outside
// A-Z a-z 0-9 - . _ ~ percent-encoded, so any name on disk (spaces, quotes, '#', bytes that
// are not UTF-8) resolves to that file and cannot end the attribute. Plain names are
// returned unchanged.
std::string encodeUrlName(std::string_view name);
// A relative path for an attribute: each folder and the name encoded, '/' kept.
std::string encodeUrlPath(std::string_view path);
// The bytes encodeUrlName encoded; a '%' not followed by two hex digits stays as it is.
std::string decodeUrlName(std::string_view text);

// Text from the file system (a file name shown as a caption) as page text: & < > " escaped,
// control characters and every non-ASCII character written as numeric references (a byte
// that is not part of valid UTF-8 as U+FFFD), so the result is pure ASCII and cannot open
// an element. Plain names are returned unchanged.
std::string escapeHtmlText(std::string_view text);

// Page text as plain text, for an alt attribute: tags left out, the common entities
// (&amp; &lt; &gt; &quot;) and numeric character references (&#233; &#xE9;) read back, the
// latter as UTF-8, so that text escaped for a page is escaped only once when written again.
std::string textFromHtml(std::string_view html);

} // namespace vistrel
