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
    'thirty ': { columns: [4, 2], originals: false },
};
// The album of 30 pictures, 12 to a page, that the viewer walks across pages.
const album = 'thirty ';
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
            const candidates = [[img.getAttribute('src'), 1, 0]];
            for (const part of (img.getAttribute('srcset') || '').split(',').filter(Boolean)) {
                // "a.jpg 2x" promises twice the size; "a.jpg 800w" that width, in proportion.
                const [url, descriptor] = part.trim().split(/\s+/);
                const byWidth = descriptor.endsWith('w');
                candidates.push([url, byWidth ? 0 : parseFloat(descriptor),
                                 byWidth ? parseInt(descriptor, 10) : 0]);
            }
            for (const [url, density, promised] of candidates) {
                const loaded = await load(new URL(url, document.baseURI).href);
                if (!loaded) {
                    problems.push(`${url} does not load`);
                } else if (promised) {
                    if (loaded.naturalWidth !== promised ||
                        Math.abs(loaded.naturalHeight - promised * height / width) > 1) {
                        problems.push(`${url} is ${loaded.naturalWidth}x${loaded.naturalHeight}, ` +
                                      `not ${promised} wide in proportion`);
                    }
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

// The page's width, and its grid's columns; pictures in rows have no columns but must fill
// every row but the last edge to edge at one height, which rowProblems tells otherwise.
async function layoutFacts(page) {
    return page.evaluate(() => {
        const facts = {
            scrollWidth: document.documentElement.scrollWidth,
            clientWidth: document.documentElement.clientWidth,
            columns: null,
            rowProblems: [],
        };
        const grid = document.querySelector('main .grid:not(.albums)');
        if (grid) {
            facts.columns = getComputedStyle(grid).gridTemplateColumns.split(' ').length;
            return facts;
        }
        const rows = document.querySelector('main .rows');
        if (!rows) {
            facts.rowProblems.push('no grid and no rows');
            return facts;
        }
        const inner = rows.getBoundingClientRect();
        const lines = new Map();
        for (const figure of rows.querySelectorAll('figure')) {
            const box = figure.getBoundingClientRect();
            const image = figure.querySelector('img').getBoundingClientRect();
            const top = Math.round(box.top);
            if (!lines.has(top)) lines.set(top, []);
            lines.get(top).push({ left: box.left, right: box.right, height: image.height });
        }
        const ordered = [...lines.values()];
        ordered.forEach((line, index) => {
            const heights = line.map((item) => item.height);
            if (Math.max(...heights) - Math.min(...heights) > 2) {
                facts.rowProblems.push(`row ${index + 1} has pictures ${heights.join(', ')} high`);
            }
            const right = Math.max(...line.map((item) => item.right));
            if (index < ordered.length - 1 && inner.right - right > 2) {
                facts.rowProblems.push(`row ${index + 1} ends ${Math.round(inner.right - right)}px short`);
            }
        });
        return facts;
    });
}

// The layout as expected: the columns in a grid, whole rows in rows.
function checkLayout(url, facts, columns, width) {
    if (facts.columns === null) {
        check(facts.rowProblems.length === 0, `${url} at ${width}px: ${facts.rowProblems.join('; ')}`);
    } else {
        check(facts.columns === columns, `${url} at ${width}px has ${facts.columns} columns (want ${columns})`);
    }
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
    checkLayout(url, facts, columns, phone.width);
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

// What the viewer shows: its picture, position, download link and the address.
async function viewer(page) {
    return page.evaluate(async () => {
        const box = document.querySelector('dialog.lv');
        if (!box) {
            return { open: false, hash: location.hash };
        }
        const img = box.querySelector('.lv-stage img');
        await img?.decode().catch(() => {});
        const save = box.querySelector('.lv-save');
        const probe = new Image();
        probe.src = save.href;
        const saveLoads = await probe.decode().then(() => true, () => false);
        return { open: box.open, src: img?.src, shown: img?.naturalWidth > 0, save: save.href,
                 saveLoads, at: box.querySelector('[role=status]').textContent,
                 focusInside: box.contains(document.activeElement),
                 name: decodeURIComponent(location.hash.slice(1)), hash: location.hash };
    });
}

async function albumItems(page) {
    return page.evaluate(() => window.vistrelAlbum.map((item) => ({
        name: item.name,
        src: new URL(item.src, document.baseURI).href,
        save: new URL(item.original || item.src, document.baseURI).href,
    })));
}

async function waitClosed(page) {
    return page.waitForFunction(() => !document.querySelector('dialog.lv')?.open, { timeout: 5000 })
        .then(() => true, () => false);
}

async function checkLightView(page, prefix) {
    const url = pageUrl(prefix, 1);
    await page.goto(url, { waitUntil: 'load' });
    const items = await albumItems(page);
    await page.click('a.pic');
    let seen = await viewer(page);
    check(seen.open && seen.src === items[0].src && seen.shown && seen.focusInside &&
          seen.at === `1 of ${items.length}`,
          `${url}: a click shows ${items[0].src} in the viewer, focus inside, "1 of ${items.length}"`);
    check(seen.save === items[0].save && seen.saveLoads,
          `${url}: the viewer downloads ${layouts[prefix].originals ? 'the original' : 'the display copy'}`);
    check(seen.name === items[0].name, `${url}: the address names ${items[0].name}, not ${seen.hash}`);
    await page.keyboard.press('ArrowRight');
    seen = await viewer(page);
    check(seen.open && seen.src === items[1].src && seen.shown && seen.name === items[1].name,
          `${url}: the right arrow shows the next picture in the viewer`);
    await page.keyboard.press('Escape');
    check(await waitClosed(page) && page.url() === url, `${url}: Esc closes the viewer`);
    const focused = await page.evaluate(() => document.activeElement.getAttribute('data-n'));
    check(focused === '1', `${url}: focus returns to the thumbnail shown last, not ${focused}`);
}

// A swipe on the viewer through the DevTools protocol's touch events.
async function swipe(page, dx, dy) {
    const session = await page.createCDPSession();
    const x = phone.width / 2;
    const y = phone.height / 3;
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    for (let part = 1; part <= 4; part += 1) {
        await session.send('Input.dispatchTouchEvent', {
            type: 'touchMove', touchPoints: [{ x: x + (dx * part) / 4, y: y + (dy * part) / 4 }] });
    }
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await session.detach();
}

// The address follows the viewer: a click names the picture, a reload opens it again, the
// arrows walk on across the page's end, swipes step and close, Back closes; without
// JavaScript the thumbnail opens the picture's own page.
async function checkAddress(page, prefix) {
    const url = pageUrl(prefix, 1);
    await page.goto(url, { waitUntil: 'load' });
    const items = await albumItems(page);
    check(items.length === 30, `${url}: the viewer knows the album's 30 pictures, not ${items.length}`);
    await page.click('a.pic[data-n="11"]');
    let seen = await viewer(page);
    check(seen.open && seen.name === items[11].name && seen.at === '12 of 30',
          `${url}: the twelfth picture opens as "12 of 30" at #${items[11].name}, not ${seen.at} ${seen.hash}`);
    await page.reload({ waitUntil: 'load' });
    seen = await viewer(page);
    check(seen.open && seen.src === items[11].src && seen.at === '12 of 30',
          `${url}: a reload opens the same picture`);
    await page.keyboard.press('ArrowRight');
    seen = await viewer(page);
    check(seen.open && seen.src === items[12].src && seen.at === '13 of 30' &&
          seen.name === items[12].name, `${url}: the right arrow walks on to "13 of 30", not ${seen.at}`);
    await swipe(page, -200, 10);
    seen = await viewer(page);
    check(seen.at === '14 of 30', `${url}: a swipe to the left shows the next picture, not ${seen.at}`);
    await swipe(page, 200, -10);
    seen = await viewer(page);
    check(seen.at === '13 of 30', `${url}: a swipe to the right shows the previous one, not ${seen.at}`);
    await swipe(page, 5, 250);
    check(await waitClosed(page) && (await viewer(page)).hash === '',
          `${url}: a swipe down closes the viewer and the address forgets the picture`);

    await page.click('a.pic[data-n="2"]');
    seen = await viewer(page);
    check(seen.open && seen.at === '3 of 30', `${url}: a click opens the viewer again`);
    await page.evaluate(() => history.back());
    check(await waitClosed(page) && page.url() === url, `${url}: Back closes the viewer`);

    // The long caption on page 2 keeps to two lines on the grid and shows whole in the viewer.
    await page.goto(pageUrl(prefix, 2), { waitUntil: 'load' });
    const caption = await page.evaluate(() => {
        const link = document.querySelector('a.pic[data-n="14"]').closest('figure')
            .querySelector('figcaption');
        const style = getComputedStyle(link);
        const lines = (link.clientHeight - parseFloat(style.paddingTop) -
                       parseFloat(style.paddingBottom)) / parseFloat(style.lineHeight);
        return { lines, whole: window.vistrelAlbum[14].caption };
    });
    check(Math.round(caption.lines) === 2, `${url}: a long caption shows ${caption.lines} lines on the grid`);
    await page.click('a.pic[data-n="14"]');
    const shownCaption = await page.evaluate(() => document.querySelector('.lv-cap').textContent);
    check(shownCaption === caption.whole && shownCaption.length > 150,
          `${url}: the viewer shows the long caption whole`);

    await page.setJavaScriptEnabled(false);
    await page.goto(url, { waitUntil: 'load' });
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('a.pic[data-n="4"]')]);
    const shown = await page.evaluate(async () => {
        const img = document.querySelector('main img');
        await img.decode().catch(() => {});
        return { src: img.src, loaded: img.naturalWidth > 0 };
    });
    check(shown.src === items[4].src && shown.loaded,
          `${url}: without JavaScript a thumbnail opens the picture's own page (${page.url()})`);
    await page.setJavaScriptEnabled(true);
}

async function checkDesktop(browser, prefix) {
    const page = await browser.newPage();
    await page.setViewport(desktop);
    for (let number = 0; number <= pageCount(prefix); number += 1) {
        const url = pageUrl(prefix, number);
        await page.goto(url, { waitUntil: 'load' });
        const facts = await layoutFacts(page);
        const columns = number === 0 ? tocColumns[0] : layouts[prefix].columns[0];
        checkLayout(url, facts, columns, desktop.width);
        check(facts.scrollWidth <= desktop.width, `${url} at ${desktop.width}px is ${facts.scrollWidth}px wide`);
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
    await checkAddress(page, album);
} finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);
