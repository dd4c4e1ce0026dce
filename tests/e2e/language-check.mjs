// Reads a German gallery (make-language-site.sh) in headless Chromium as a visitor would: the
// page says its language, its words are German, and the words the viewer's scripts show are
// there for them in window.vistrelWords.
//
// Usage: node language-check.mjs TOOLS_DIR SITE_DIR
import { Checks, siteUrl, withBrowser } from './browser-support.mjs';

const [toolsDir, siteDir] = process.argv.slice(2);
const checks = new Checks();
const check = (ok, what) => checks.check(ok, what);

await withBrowser(toolsDir, async (browser) => {
    const [page] = await browser.pages();
    page.on('pageerror', (error) => check(false, `script error on ${page.url()}: ${error}`));

    await page.goto(siteUrl(siteDir, 'test0.htm'));
    const gallery = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        dir: document.documentElement.dir,
        heading: document.querySelector('h1').textContent,
        pages: document.querySelector('header nav').getAttribute('aria-label'),
        words: window.vistrelWords,
    }));
    check(gallery.lang === 'de', `the gallery page's language is ${gallery.lang}`);
    check(gallery.dir === 'ltr', `the gallery page's direction is ${gallery.dir}`);
    check(gallery.heading === 'Bildergalerie', `the untitled gallery is "${gallery.heading}"`);
    check(gallery.pages === 'Seiten', `the pages' navigation is "${gallery.pages}"`);
    const expected = {
        viewer: 'Bildbetrachter', previous: 'Zurück', next: 'Weiter', slideshow: 'Diashow',
        'full-screen': 'Vollbild', download: 'Herunterladen',
        'download-original': 'Original herunterladen', close: 'Schließen',
        position: '{n} von {count}', 'zoom-in': 'Vergrößern', 'zoom-out': 'Verkleinern',
        pace: 'Sekunden pro Bild', details: 'Details',
    };
    for (const [key, word] of Object.entries(expected)) {
        check(gallery.words && gallery.words[key] === word,
            `window.vistrelWords.${key} is ${gallery.words && gallery.words[key]}`);
    }

    await page.goto(siteUrl(siteDir, 'test0001.jpg.htm'));
    const picture = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        text: document.body.innerText,
        download: document.querySelector('a[download]').textContent,
    }));
    check(picture.lang === 'de', `the picture page's language is ${picture.lang}`);
    check(picture.download === 'Herunterladen', `the download link says "${picture.download}"`);
    for (const word of ['Bild 1 von ', 'Zurück zum Album', 'Nächstes Bild']) {
        check(picture.text.includes(word), `the picture page shows "${word}"`);
    }
    check(!/Download|Next picture|Back to page/.test(picture.text),
        'the picture page shows no English word');
});
checks.finish();
