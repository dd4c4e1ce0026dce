// Reads the sample gallery in headless Chromium as a visitor would: every picture and button
// loads at its declared size, nothing scrolls sideways on a 390-pixel phone, each album is one
// page whose thumbnails are as large as its layout asks (boxes in the layout's columns, or
// rows filled edge to edge), the arrow keys walk the pictures' own pages, and a thumbnail
// opens the viewer over the album page with previous/next, its download, the address, Esc,
// swipes and Back; without JavaScript it opens the picture's own page.
//
// Usage: node browser-check.mjs TOOLS_DIR SITE_DIR
import { Checks, desktop, openPage, pageWidths, phone, siteUrl, swipe, viewer, waitClosed,
         withBrowser } from './browser-support.mjs';

const [toolsDir, siteDir] = process.argv.slice(2);
const checks = new Checks();
const check = checks.check.bind(checks);

// Per album (page prefix), as sample_site.cpp writes them: the columns of boxes on a desktop
// screen and on a phone, whether the originals are published, and its number of pictures.
// Their thumbnails are the layouts' sizes: two larger than six, six larger than twelve.
const albums = {
    'two ': { columns: [2, 2], originals: true, count: 14 },
    'six ': { columns: [3, 2], originals: false, count: 14 },
    'twelve ': { columns: [4, 2], originals: true, count: 14 },
    'thirty ': { columns: [4, 2], originals: false, count: 30 },
};
const bySize = ['two ', 'six ', 'twelve '];
// The album of 30 pictures, one of them with a long caption.
const long = 'thirty ';

const albumUrl = (prefix) => siteUrl(siteDir, `${prefix}0.htm`);
// Addresses compared as the files they name, whichever characters each one encodes.
const samePage = (a, b) => decodeURIComponent(new URL(a).pathname) ===
    decodeURIComponent(new URL(b).pathname);

// Problems with the page's images: a file that does not load, or loads at another size
// than its width and height attributes promise (twice that for a 2x candidate, the width
// in proportion for a "w" one), or shows distorted.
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
                    // The attributes were rounded to whole pixels: as much again at this width.
                    if (loaded.naturalWidth !== promised ||
                        Math.abs(loaded.naturalHeight - promised * height / width) > 1 + promised / width) {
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

// The album's thumbnails as laid out: the columns of boxes, or the rows' problems (every
// row but the last filled edge to edge at one height, unless its pictures are all stretched
// as far as their files allow), and the thumbnails' middle width.
async function layoutFacts(page) {
    return page.evaluate(() => {
        const facts = { columns: null, rowProblems: [], width: 0 };
        const widths = [...document.querySelectorAll('main a.pic img')]
            .map((img) => img.getBoundingClientRect().width).sort((a, b) => a - b);
        facts.width = widths[Math.floor(widths.length / 2)];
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
            const stretched = box.width >= parseFloat(getComputedStyle(figure).maxWidth) - 1;
            lines.get(top).push({ right: box.right, height: image.height, stretched });
        }
        const ordered = [...lines.values()];
        ordered.forEach((line, index) => {
            const heights = line.map((item) => item.height);
            if (Math.max(...heights) - Math.min(...heights) > 2) {
                facts.rowProblems.push(`row ${index + 1} has pictures ${heights.join(', ')} high`);
            }
            const right = Math.max(...line.map((item) => item.right));
            const full = line.every((item) => item.stretched);
            if (index < ordered.length - 1 && inner.right - right > 2 && !full) {
                facts.rowProblems.push(`row ${index + 1} ends ${Math.round(inner.right - right)}px short`);
            }
        });
        return facts;
    });
}

async function checkAlbumLayout(page, prefix, viewport, columns) {
    const url = albumUrl(prefix);
    const facts = await layoutFacts(page);
    if (facts.columns === null) {
        check(facts.rowProblems.length === 0, `${url} at ${viewport.width}px: ${facts.rowProblems.join('; ')}`);
    } else {
        check(facts.columns === columns,
              `${url} at ${viewport.width}px has ${facts.columns} columns (want ${columns})`);
    }
    const widths = await pageWidths(page);
    check(widths.scrollWidth <= viewport.width && widths.scrollWidth <= widths.clientWidth,
          `${url} at ${viewport.width}px is ${widths.scrollWidth}px wide`);
    return facts;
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
        check(samePage(page.url(), expected), `${key} on ${from} goes to ${expected}, not ${page.url()}`);
    }
}

async function albumItems(page) {
    return page.evaluate(() => window.vistrelAlbum.map((item) => ({
        name: item.name,
        page: new URL(item.page, document.baseURI).href,
        src: new URL(item.src, document.baseURI).href,
        save: new URL(item.original || item.src, document.baseURI).href,
    })));
}

// The album page on a phone, then its pictures' own pages with the right arrow, each
// checked on the way, and back with the left arrow; the album page itself has no pages to
// step to.
async function walkAlbum(page, prefix) {
    const url = albumUrl(prefix);
    await page.goto(url, { waitUntil: 'load' });
    await checkAlbumLayout(page, prefix, phone, albums[prefix].columns[1]);
    for (const problem of await imageProblems(page)) {
        check(false, `${url}: ${problem}`);
    }
    const items = await albumItems(page);
    check(items.length === albums[prefix].count, `${url}: the album lists ${items.length} pictures`);
    await pressArrow(page, 'ArrowRight', null);

    await page.goto(items[0].page, { waitUntil: 'load' });
    for (let i = 0; i < items.length; i += 1) {
        const widths = await pageWidths(page);
        check(widths.scrollWidth <= phone.width, `${page.url()} at ${phone.width}px is ${widths.scrollWidth}px wide`);
        for (const problem of await imageProblems(page)) {
            check(false, `${page.url()}: ${problem}`);
        }
        await pressArrow(page, 'ArrowRight', i + 1 < items.length ? items[i + 1].page : null);
    }
    for (let i = items.length - 1; i > 0; i -= 1) {
        await pressArrow(page, 'ArrowLeft', items[i - 1].page);
    }
    await pressArrow(page, 'ArrowLeft', null);
    const back = await page.evaluate(() => [...document.querySelectorAll('nav a')]
        .find((a) => a.textContent.includes('Back to the album'))?.href);
    check(back && samePage(back, url), `${page.url()}: "Back to the album" leads to ${url}, not ${back}`);
}

async function checkViewer(page, prefix) {
    const url = albumUrl(prefix);
    await page.goto(url, { waitUntil: 'load' });
    const items = await albumItems(page);
    await page.click('a.pic');
    let seen = await viewer(page);
    check(seen.open && seen.src === items[0].src && seen.shown && seen.focusInside &&
          seen.at === `1 of ${items.length}`,
          `${url}: a click shows ${items[0].src} in the viewer, focus inside, "1 of ${items.length}"`);
    check(seen.save === items[0].save && seen.saveLoads,
          `${url}: the viewer downloads ${albums[prefix].originals ? 'the original' : 'the display copy'}`);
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

// The address follows the viewer: a click names the picture, a reload opens it again, the
// arrows walk the whole album, swipes step and close, Back closes; a long caption is clamped
// on the album page and whole in the viewer; without JavaScript the thumbnail opens the
// picture's own page.
async function checkAddress(page, prefix) {
    const url = albumUrl(prefix);
    await page.goto(url, { waitUntil: 'load' });
    const items = await albumItems(page);
    check(items.length === 30, `${url}: the viewer knows the album's 30 pictures, not ${items.length}`);
    const thumbnails = await page.$$eval('a.pic[data-n]', (links) => links.length);
    check(thumbnails === 30, `${url}: the album page shows all 30 pictures, not ${thumbnails}`);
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

    const caption = await page.evaluate(() => {
        const text = document.querySelector('a.pic[data-n="14"]').closest('figure')
            .querySelector('figcaption');
        const style = getComputedStyle(text);
        const lines = (text.clientHeight - parseFloat(style.paddingTop) -
                       parseFloat(style.paddingBottom)) / parseFloat(style.lineHeight);
        return { lines, whole: window.vistrelAlbum[14].caption };
    });
    check(Math.round(caption.lines) === 2, `${url}: a long caption shows ${caption.lines} lines on the album page`);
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
    check(samePage(page.url(), items[4].page) && shown.src === items[4].src && shown.loaded,
          `${url}: without JavaScript a thumbnail opens the picture's own page (${page.url()})`);
    await page.setJavaScriptEnabled(true);
}

// On a desktop screen: each album's columns or rows, and thumbnails as large as the layout
// asks, the larger layouts' larger.
async function checkDesktop(browser) {
    const page = await openPage(browser, checks, desktop);
    const widths = {};
    for (const prefix of Object.keys(albums)) {
        await page.goto(albumUrl(prefix), { waitUntil: 'load' });
        widths[prefix] = (await checkAlbumLayout(page, prefix, desktop, albums[prefix].columns[0])).width;
    }
    for (let i = 1; i < bySize.length; i += 1) {
        const [larger, smaller] = [bySize[i - 1], bySize[i]];
        check(widths[larger] > widths[smaller], `the "${larger}" album's thumbnails ` +
              `(${widths[larger]}px) are wider than the "${smaller}" album's (${widths[smaller]}px)`);
    }
    await page.close();
}

await withBrowser(toolsDir, async (browser) => {
    const page = await openPage(browser, checks, phone);
    for (const prefix of Object.keys(albums)) {
        await walkAlbum(page, prefix);
        await checkViewer(page, prefix);
    }
    await checkAddress(page, long);
    await checkDesktop(browser);
});
checks.finish();
