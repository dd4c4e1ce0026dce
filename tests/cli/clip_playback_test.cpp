// Clips of a web-ready gallery as a visitor's browser plays them: headless Chromium opens
// each clip in the viewer, decodes a frame of it, and steps with the keys through pictures
// and clips alike.

#include "batch_command.h"
#include "browser_support.h"
#include "test_clips.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// Run at the end of a copy of a gallery page: plays each clip's link in the viewer, one
// after the other, and writes on the body what the video element was made of, its ready
// state once it has data, and the size of the first frame it decoded.
constexpr char kPlaybackProbe[] = R"JS(<script>
(function () {
  var d = document, results = [], kinds = [];
  var clips = Array.prototype.slice.call(d.querySelectorAll('a[data-kind="video"]'));
  function steps() {
    d.querySelector('a.pic').click();
    for (var i = 0; i < d.querySelectorAll('a.pic').length; ++i) {
      var v = d.querySelector('dialog video');
      kinds.push(v ? v.getAttribute('src').split('/').pop() : 'picture');
      d.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight'}));
    }
    d.body.setAttribute('data-kinds', kinds.join(' '));
    d.body.setAttribute('data-clips', results.join(';'));
  }
  function play(i) {
    if (i === clips.length) { steps(); return; }
    clips[i].click();
    // A thumbnail links to the clip's own page; the viewer plays the clip's web copy.
    var v = d.querySelector('dialog video'), name = v ? v.getAttribute('src') : clips[i].getAttribute('href');
    if (!v) { results.push(name + ' none'); play(i + 1); return; }
    var made = [v.controls, v.playsInline, v.preload, v.getAttribute('poster')].join(',');
    var ready = -1, frame = '', parts = 0;
    function part() {
      if (++parts === 2) { results.push(name + ' ' + made + ' ' + ready + ' ' + frame); play(i + 1); }
    }
    v.muted = true;
    v.addEventListener('loadeddata', function () { ready = v.readyState; part(); });
    v.addEventListener('error', function () { results.push(name + ' error'); play(i + 1); });
    v.requestVideoFrameCallback(function (now, shown) { frame = shown.width + 'x' + shown.height; part(); });
    v.play().catch(function () {});
  }
  play(0);
})();
</script>
</body>)JS";

TEST(BrowserPlayback, EveryGoodClipPlaysInTheViewerUprightAtMostTheDisplaySize) {
    const std::string browser = test::findBrowser();
    ASSERT_FALSE(browser.empty()) << "chromium is not installed (scripts/install-deps.sh)";

    test::TempDir dir;
    test::makeAppFolder(dir.path() / "app");
    for (const char* module : {"vistrel_pictures.so", "vistrel_metadata.so", "vistrel_video.so"}) {
        fs::create_symlink(fs::path(VISTREL_BUILD_FOLDER) / module, dir.path() / "app" / module);
    }
    const fs::path source = dir.path() / "holiday";
    fs::create_directories(source);
    test::makeJpeg(source / "a.jpg", 64, 48);
    test::makeClip(source / "camera.mp4", test::ClipKind::Camera1080);
    test::makeClip(source / "phone.mp4", test::ClipKind::PhonePortrait);
    test::makeClip(source / "sea.webm", test::ClipKind::Vp9Webm);
    test::makeClip(source / "old.MOV", test::ClipKind::MotionJpegMov);
    test::makeClip(source / "cut.mp4", test::ClipKind::Truncated);
    std::ostringstream out;
    std::ostringstream err;
    BatchCommand command(dir.str("app"), out, err, false);
    ASSERT_EQ(command.run({"generate", "--source", source.string(), "--dest", dir.str("site"),
                           "--web-ready", "--videos", "--keep-names", "--per-page", "12"}),
              0)
        << err.str();
    EXPECT_NE(err.str().find("left out: cut.mp4."), std::string::npos) << err.str();

    std::string page = test::readFile(dir.path() / "site" / "test0.htm");
    page.replace(page.rfind("</body>"), 7, kPlaybackProbe);
    test::writeFile(dir.path() / "site" / "probe.htm", page);
    // Media are decoded outside the browser's virtual time: on a busy machine the page can be
    // dumped before the last clip has played. Such a dump says nothing, and is taken again.
    std::string dom;
    for (int attempt = 0; attempt < 10 && dom.find("data-kinds=") == std::string::npos; ++attempt) {
        dom = test::dumpDom(browser, dir.path() / "site" / "probe.htm", dir.path() / "profile",
                            dir.path() / "dom.html");
    }
    std::smatch found;
    std::smatch body;
    std::regex_search(dom, body, std::regex("<body[^>]*>"));
    ASSERT_TRUE(std::regex_search(dom, found, std::regex(R"re(data-clips="([^"]*)")re")))
        << (body.empty() ? std::string("no page") : body.str());
    // Made as the viewer should make it, with data (ready state 2 or more) and a decoded
    // frame upright at the copy's size.
    const std::string expected = "web/camera.mp4 true,true,none,web/camera.jpg [2-4] 1600x900;"
                                 "web/old.mp4 true,true,none,web/old.jpg [2-4] 320x240;"
                                 "web/phone.mp4 true,true,none,web/phone.jpg [2-4] 240x320;"
                                 "web/sea.mp4 true,true,none,web/sea.jpg [2-4] 320x240";
    EXPECT_TRUE(std::regex_match(found[1].str(), std::regex(expected))) << found[1];
    ASSERT_TRUE(std::regex_search(dom, found, std::regex(R"re(data-kinds="([^"]*)")re"))) << dom;
    EXPECT_EQ(found[1].str(), "picture camera.mp4 old.mp4 phone.mp4 sea.mp4");
}

} // namespace
} // namespace vistrel
