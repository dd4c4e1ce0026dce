// Pictures that keep awkward names of their own, read by a real browser: every picture must
// load from its file, every link reach its target, and no name may add markup to a page.

#include "batch_command.h"
#include "browser_support.h"
#include "test_support.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// A one-pixel GIF, so that the browser has a real picture to decode.
constexpr unsigned char kPixelGif[] = {'G', 'I', 'F',  '8',  '9',  'a',  1,    0, 1,    0,    0x80,
                                       0,   0,   0xFF, 0xFF, 0xFF, 0,    0,    0, 0x21, 0xF9, 4,
                                       1,   0,   0,    0,    0,    0x2C, 0,    0, 0,    0,    1,
                                       0,   1,   0,    0,    2,    2,    0x44, 1, 0,    0x3B};

struct AwkwardName {
    std::string name;
    // What a page shows for the name, when that is not the name itself.
    std::string shown;
};

const std::vector<AwkwardName> kAwkwardNames = {
    {"Forest at dusk.gif", ""},
    {" edge .gif", ""},
    {"#lead.gif", ""},
    {"hash#1.gif", ""},
    {"a%b.gif", ""},
    {"pct%41.gif", ""},
    {"q?x.gif", ""},
    {"a&amp;b.gif", ""},
    {"it's.gif", ""},
    {"say \"hi\".gif", ""},
    {"a<b.gif", ""},
    {"gt>x.gif", ""},
    {"back\\slash.gif", ""},
    {"tab\there.gif", ""},
    {"cr\rhere.gif", ""},
    {"lf\nhere.gif", ""},
    {"bad\xFF"
     "byte.gif",
     "bad\xEF\xBF\xBD"
     "byte.gif"},
    {std::string(246, 'n') + ".gif", ""},
    {"caf\xC3\xA9.gif", ""},
    {"\"><script>alert(1)<!--.gif", ""},
    {"x onerror=alert(2).gif", ""},
    {"javascript:alert(3).gif", ""},
};

const std::string kPrefix = "my gallery";
const std::set<std::string> kNavigationImages = {"p2hprev.gif", "homebutt.gif", "p2hnext.gif"};

// Put in front of a copy of a page, so that it is in place before anything the page itself
// might run: it turns dialogs, which would stall the headless browser, into records. Once
// everything has loaded it removes itself and writes what the browser made of the page into
// a <pre>, each value URL-encoded so that any name comes through the dump intact.
const char* const kProbeScript = R"(<script>
(() => {
  const self = document.currentScript;
  const dialogs = [];
  for (const name of ['alert', 'confirm', 'prompt', 'print']) {
    window[name] = (message) => { dialogs.push(name + ' ' + message); };
  }
  addEventListener('load', () => {
    self.remove();
    const e = encodeURIComponent;
    const lines = dialogs.map((dialog) => 'dialog ' + e(dialog));
    for (const el of document.querySelectorAll('*')) {
      lines.push('element ' + [el.localName, ...el.getAttributeNames().sort()].map(e).join('+'));
    }
    for (const img of document.images) {
      const loaded = img.complete && img.naturalWidth > 0 ? 1 : 0;
      lines.push('img ' + loaded + ' ' + e(img.src) + ' ' + e(img.getAttribute('alt') ?? ''));
    }
    for (const a of document.querySelectorAll('a')) {
      lines.push('a ' + e(a.href));
    }
    lines.push('text ' + e(document.body.textContent));
    const out = document.createElement('pre');
    out.id = 'vistrel-probe';
    out.textContent = lines.join('\n');
    document.body.append(out);
  });
})();
</script>)";

struct ProbedImage {
    bool loaded = false;
    std::string url;
    std::string alt;
};

// What the browser made of one page. URLs are as the browser resolved them.
struct ProbedPage {
    // Every element in document order: its tag and attribute names, still URL-encoded.
    std::vector<std::string> elements;
    std::vector<ProbedImage> images;
    std::vector<std::string> links;
    std::string text;
    std::vector<std::string> dialogs;
};

std::string percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) != 0 &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t space = line.find(' '); space != std::string::npos;
         space = line.find(' ', start)) {
        fields.push_back(percentDecode(line.substr(start, space - start)));
        start = space + 1;
    }
    fields.push_back(percentDecode(line.substr(start)));
    return fields;
}

ProbedPage probe(const std::string& browser, const fs::path& page, const fs::path& work) {
    // The copy sits beside the page so that its relative URLs resolve the same way.
    const fs::path copy = page.parent_path() / "probe.html";
    test::writeFile(copy, kProbeScript + test::readFile(page));
    const std::string dom = test::dumpDom(browser, copy, work / "profile", work / "dom.html");
    fs::remove(copy);

    ProbedPage probed;
    const std::string open = "<pre id=\"vistrel-probe\">";
    const std::size_t start = dom.find(open);
    const std::size_t end = dom.find("</pre>", start);
    if (start == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no probe results from " << page << ":\n" << dom.substr(0, 4000);
        return probed;
    }
    std::istringstream lines(dom.substr(start + open.size(), end - start - open.size()));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t space = line.find(' ');
        const std::string kind = line.substr(0, space);
        const std::string rest = line.substr(space + 1);
        if (kind == "element") {
            probed.elements.push_back(rest);
        } else if (kind == "img") {
            const auto fields = splitFields(rest);
            probed.images.push_back({fields.at(0) == "1", fields.at(1), fields.at(2)});
        } else if (kind == "a") {
            probed.links.push_back(percentDecode(rest));
        } else if (kind == "text") {
            probed.text = percentDecode(rest);
        } else if (kind == "dialog") {
            probed.dialogs.push_back(percentDecode(rest));
        }
    }
    return probed;
}

// The file a resolved URL names in the site folder; empty, with a failure, when the URL
// leads anywhere else or carries a query or fragment a name was cut into.
std::string fileInSite(const std::string& url, const fs::path& site) {
    const std::string folder = "file://" + site.string() + "/";
    const std::string rest = url.substr(std::min(folder.size(), url.size()));
    if (url.compare(0, folder.size(), folder) != 0 ||
        rest.find_first_of("/?#") != std::string::npos) {
        ADD_FAILURE() << "URL outside the site folder or cut short: " << url;
        return {};
    }
    return percentDecode(rest);
}

std::string pageName(int number) {
    return kPrefix + std::to_string(number) + ".htm";
}

// Where two element lists first part, or empty when they are the same.
std::string firstDifference(const std::vector<std::string>& actual,
                            const std::vector<std::string>& expected) {
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const std::string got = i < actual.size() ? actual[i] : "(none)";
        const std::string want = i < expected.size() ? expected[i] : "(none)";
        if (got != want) {
            return "element " + std::to_string(i) + " is " + got + ", expected " + want;
        }
    }
    return {};
}

class AwkwardNames : public ::testing::TestWithParam<int> {};

TEST_P(AwkwardNames, BrowserFindsEveryPictureAndLinkAndNoInjectedMarkup) {
    const std::string browser = test::findBrowser();
    ASSERT_FALSE(browser.empty()) << "chromium is not installed (scripts/install-deps.sh)";
    const int perPage = GetParam();

    test::TempDir dir;
    const std::string pixel(reinterpret_cast<const char*>(kPixelGif), sizeof kPixelGif);
    test::makeAppFolder(dir.path() / "app");
    // Real navigation pictures, so that every picture on a page has to load.
    for (const std::string& name : kNavigationImages) {
        test::writeFile(dir.path() / "app" / name, pixel);
    }
    // Beside the awkward names, plain ones: their pages have the element structure that the
    // awkward pages must keep.
    for (std::size_t i = 0; i < kAwkwardNames.size(); ++i) {
        test::writeFile(dir.path() / "awkward" / kAwkwardNames[i].name, pixel);
        test::writeFile(dir.path() / "plain" / ("plain" + std::to_string(10 + i) + ".gif"), pixel);
    }
    std::ostringstream out;
    std::ostringstream err;
    BatchCommand command(dir.str("app"), out, err, false);
    for (const char* site : {"awkward", "plain"}) {
        ASSERT_EQ(command.run({"generate", "--source", dir.str(site), "--dest",
                               dir.str(std::string(site) + "-site"), "--kind", "gif", "--per-page",
                               std::to_string(perPage), "--keep-names", "--prefix", kPrefix,
                               "--title", "Awkward names"}),
                  0)
            << err.str();
    }
    const fs::path site = dir.path() / "awkward-site";
    const int pictures = static_cast<int>(kAwkwardNames.size());
    const int pages = (pictures + perPage - 1) / perPage;
    ASSERT_TRUE(fs::exists(site / pageName(pages)));
    ASSERT_FALSE(fs::exists(site / pageName(pages + 1)));

    // With plain titles every page is plain ASCII, whatever the names hold.
    for (const auto& entry : fs::directory_iterator(site)) {
        if (entry.path().extension() != ".htm") {
            continue;
        }
        const std::string bytes = test::readFile(entry.path());
        const auto bad = std::find_if_not(bytes.begin(), bytes.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte == 0x09 || byte == 0x0A || byte == 0x0D || (byte >= 0x20 && byte < 0x7F);
        });
        EXPECT_TRUE(bad == bytes.end())
            << entry.path() << " holds byte " << static_cast<int>(static_cast<unsigned char>(*bad))
            << " at offset " << (bad - bytes.begin());
    }

    std::vector<std::string> names;
    std::map<std::string, std::string> shownFor;
    for (const AwkwardName& awkward : kAwkwardNames) {
        names.push_back(awkward.name);
        shownFor[awkward.name] = awkward.shown.empty() ? awkward.name : awkward.shown;
    }
    std::map<int, std::vector<std::string>> plainElements;
    std::vector<std::string> picturesShown;
    std::set<std::string> pagesListed;
    for (int number = 0; number <= pages; ++number) {
        const std::string page = pageName(number);
        SCOPED_TRACE(page);
        const ProbedPage probed = probe(browser, site / page, dir.path());
        // Full gallery pages share one structure; the table of contents and a part-filled
        // last page each have their own.
        const int model = number == 0 || number == pages ? number : 1;
        if (plainElements.count(model) == 0) {
            plainElements[model] =
                probe(browser, dir.path() / "plain-site" / pageName(model), dir.path()).elements;
        }
        EXPECT_EQ(firstDifference(probed.elements, plainElements[model]), "");
        EXPECT_EQ(probed.dialogs, std::vector<std::string>());

        if (number == 0) {
            // The table of contents: one entry per picture, each leading to its page.
            for (const std::string& link : probed.links) {
                const std::string target = fileInSite(link, site);
                EXPECT_TRUE(fs::exists(site / target)) << link;
                pagesListed.insert(target);
            }
            for (const std::string& name : names) {
                EXPECT_NE(probed.text.find(shownFor[name]), std::string::npos) << name;
            }
            continue;
        }
        int picturesOnPage = 0;
        for (const ProbedImage& image : probed.images) {
            EXPECT_TRUE(image.loaded) << image.url;
            const std::string file = fileInSite(image.url, site);
            if (kNavigationImages.count(file) != 0) {
                continue;
            }
            ++picturesOnPage;
            picturesShown.push_back(file);
            ASSERT_EQ(shownFor.count(file), 1u) << "not a picture of the gallery: " << image.url;
            EXPECT_EQ(image.alt, shownFor[file]);
            EXPECT_NE(probed.text.find(shownFor[file]), std::string::npos) << file;
        }
        EXPECT_EQ(picturesOnPage, std::min(perPage, pictures - (number - 1) * perPage));
        for (const std::string& link : probed.links) {
            const std::string target = fileInSite(link, site);
            const bool picture = shownFor.count(target) != 0;
            const bool galleryPage = target.rfind(kPrefix, 0) == 0 && target.ends_with(".htm");
            EXPECT_TRUE(picture || galleryPage) << link;
            // The last page's "next" button names the page after it, which is never written.
            if (target != pageName(pages + 1) || number != pages) {
                EXPECT_TRUE(fs::exists(site / target)) << link;
            }
        }
    }
    std::sort(picturesShown.begin(), picturesShown.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(picturesShown, names);
    std::set<std::string> galleryPages;
    for (int number = 1; number <= pages; ++number) {
        galleryPages.insert(pageName(number));
    }
    EXPECT_EQ(pagesListed, galleryPages);
}

INSTANTIATE_TEST_SUITE_P(PerPage, AwkwardNames, ::testing::Values(12, 2));

} // namespace
} // namespace vistrel
