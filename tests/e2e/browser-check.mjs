// Reads the sample gallery in headless Chromium (Debian's /usr/bin/chromium), driven by
// puppeteer-core, as a visitor would: every picture and button loads at its declared size,
// nothing scrolls sideways on a 390-pixel phone, the grid has the layout's columns on a
// desktop screen, the arrow keys walk from the contents through every page and back, and a
// picture opens in the light view with previous/next, its original and Esc.
//
// Usage: node browser-check.mjs TOOLS_DIR SITE_DIR
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [toolsDir, siteDir] = process.argv.slice(2);
const puppeteer = createRequire(join(toolsDir, 'package.json'))('puppeteer-core');

// Per page prefix, as sample_site.cpp writes them: the picture grid's columns on a desktop
// screen and on a phone, and whether the originals are published.
const layouts = {
    'two ': { columns: [2, 1], originals: true },
    'six ': { columns: [3, 1], originals: false },
    'twelve ': { columns: [4, 2], originals: true },
};
const tocColumns = [4, 2];
// A phone as Chromium emulates one: the viewport meta counts and 2x pictures are chosen.
// (A headless window cannot be made narrower than 500 pixels, so the size is emulated.)
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const desktop = { width: 1280, height: 800 };

const failures = [];
let passed = 0;
function check(ok, what) {
    if (ok) {
        passed += 1;
    } else {
        failures.push(what);
        console.log(`FAIL ${what}`);
    }
}

function pageUrl(prefix, number) {
    return pathToFileURL(join(siteDir, `${prefix}${number}.htm`)).href;
}

function pageCount(prefix) {
    return readdirSync(siteDir).filter((name) => name.startsWith(prefix) && /^\D+\d+\.htm$/.test(name))
        .length - 1;
}

// Problems with the page's images: a file that does not load, or loads at another size
// than its width and height attributes promise (twice that for a 2x candidate), or shows
// distorted.
async function imageProblems(page) {
    return page.evaluate(async () => {
        const problems = [];
        const load = (url) => new Promise((resolve) => {
            const image = new Image();
            image.onload = () => resolve(image);
            image.onerror = () => resolve(null);
            image.src = url;
        });
        for (const img of document.images) {
            const width = Number(img.getAttribute('width'));
            const height = Number(img.getAttribute('height'));
            const candidates = [[img.getAttribute('src'), 1]];
            for (const part of (img.getAttribute('srcset') || '').split(',').filter(Boolean)) {
                const [url, density] = part.trim().split(/\s+/);
                candidates.push([url, parseFloat(density)]);
            }
            for (const [url, density] of candidates) {
                const loaded = await load(new URL(url, document.baseURI).href);
                if (!loaded) {
                    problems.push(`${url} does not load`);
                } else if (loaded.naturalWidth !== width * density ||
                           loaded.naturalHeight !== height * density) {
                    problems.push(`${url} is ${loaded.naturalWidth}x${loaded.naturalHeight}, ` +
                                  `not ${width * density}x${height * density}`);
                }
            }
            img.loading = 'eager';
            await img.decode().catch(() => problems.push(`${img.src} cannot be shown`));
            const box = img.getBoundingClientRect();
            if (Math.abs(box.width / box.height - width / height) > 0.02) {
                problems.push(`${img.src} shows at ${box.width}x${box.height}`);
            }
        }
        return problems;
    });
}

async function layoutFacts(page) {
    return page.evaluate(() => ({
        scrollWidth: document.documentElement.scrollWidth,
        clientWidth: document.documentElement.clientWidth,
        columns: getComputedStyle(document.querySelector('.grid')).gridTemplateColumns
            .split(' ').length,
    }));
}

// Presses an arrow key the way the page hears it; expected is the page it should go to,
// or null when it should stay. The walk goes on at the expected page either way.
async function pressArrow(page, key, expected) {
    const from = page.url();
    const navigation = expected ? page.waitForNavigation({ waitUntil: 'load' }) : null;
    navigation?.catch(() => {});
    const unhandled = await page.evaluate((name) => document.dispatchEvent(
        new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true })), key);
    if (!expected) {
        check(unhandled && page.url() === from, `${key} on ${from} stays`);
    } else if (unhandled) {
        check(false, `${key} on ${from} goes to ${expected}: the page ignored the key`);
        await page.goto(expected, { waitUntil: 'load' });
    } else {
        await navigation;
        check(page.url() === expected, `${key} on ${from} goes to ${expected}, not ${page.url()}`);
    }
}

async function checkPhonePage(page, url, columns) {
    const facts = await layoutFacts(page);
    check(facts.scrollWidth <= phone.width && facts.scrollWidth <= facts.clientWidth,
          `${url} at ${phone.width}px is ${facts.scrollWidth}px wide`);
    check(facts.columns === columns, `${url} at ${phone.width}px has ${facts.columns} columns`);
    for (const problem of await imageProblems(page)) {
        check(false, `${url}: ${problem}`);
    }
    check(true, `${url} images`);
}

// From the contents through every page with the right arrow, checking each page on the
// way, then back with the left arrow.
async function walkPages(page, prefix) {
    const last = pageCount(prefix);
    await page.goto(pageUrl(prefix, 0), { waitUntil: 'load' });
    for (let number = 0; number <= last; number += 1) {
        await checkPhonePage(page, pageUrl(prefix, number),
                             number === 0 ? tocColumns[1] : layouts[prefix].columns[1]);
        await pressArrow(page, 'ArrowRight', number < last ? pageUrl(prefix, number + 1) : null);
    }
    for (let number = last; number > 0; number -= 1) {
        await pressArrow(page, 'ArrowLeft', pageUrl(prefix, number - 1));
    }
    await pressArrow(page, 'ArrowLeft', null);
}

async function checkLightView(page, prefix) {
    const url = pageUrl(prefix, 1);
    await page.goto(url, { waitUntil: 'load' });
    const viewer = () => page.evaluate(async () => {
        const box = document.querySelector('dialog.lv');
        const img = box.querySelector('img');
        await img.decode().catch(() => {});
        const original = box.querySelector('.lv-orig');
        let originalLoads = null;
        if (!original.hidden) {
            const probe = new Image();
            probe.src = original.href;
            originalLoads = await probe.decode().then(() => true, () => false);
        }
        return { open: box.open, src: img.src, shown: img.naturalWidth > 0,
                 original: original.hidden ? null : original.href, originalLoads };
    });
    const pictures = await page.$$eval('a.pic', (links) => links.map((a) => ({
        href: a.href,
        original: a.dataset.original ? new URL(a.dataset.original, document.baseURI).href : null,
    })));
    await page.click('a.pic');
    let seen = await viewer();
    check(seen.open && seen.src === pictures[0].href && seen.shown,
          `${url}: a click shows ${pictures[0].href} in the light view`);
    const original = layouts[prefix].originals ? `the original ${pictures[0].original}` : 'no original';
    check((seen.original !== null) === layouts[prefix].originals &&
          seen.original === pictures[0].original && seen.originalLoads !== false,
          `${url}: the light view links ${original}`);
    await page.keyboard.press('ArrowRight');
    seen = await viewer();
    check(seen.open && seen.src === pictures[1].href && seen.shown && page.url() === url,
          `${url}: the right arrow shows the next picture in the light view`);
    await page.keyboard.press('Escape');
    seen = await viewer();
    check(!seen.open && page.url() === url, `${url}: Esc closes the light view`);
}

async function checkDesktop(browser, prefix) {
    const page = await browser.newPage();
    await page.setViewport(desktop);
    for (let number = 0; number <= pageCount(prefix); number += 1) {
        const url = pageUrl(prefix, number);
        await page.goto(url, { waitUntil: 'load' });
        const facts = await layoutFacts(page);
        const columns = number === 0 ? tocColumns[0] : layouts[prefix].columns[0];
        check(facts.columns === columns && facts.scrollWidth <= desktop.width,
              `${url} at ${desktop.width}px has ${facts.columns} columns (want ${columns})`);
    }
    await page.close();
}

const profile = mkdtempSync(join(tmpdir(), 'vistrel-e2e-'));
const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: false,
    pipe: true,
    userDataDir: profile,
    defaultViewport: null,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--window-size=${phone.width},${phone.height}`],
});
try {
    const [page] = await browser.pages();
    await page.setViewport(phone);
    page.on('pageerror', (error) => check(false, `script error on ${page.url()}: ${error}`));
    for (const prefix of Object.keys(layouts)) {
        await walkPages(page, prefix);
        await checkLightView(page, prefix);
        await checkDesktop(browser, prefix);
    }
} finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
