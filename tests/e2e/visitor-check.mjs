// What a visitor must see on a gallery the program made (make-program-site.sh, or the
// albums of make-album-site.sh), on a phone (390 x 844 at 3x, touch) and a desktop screen
// (1440 x 900): sharp thumbnails at every common width and density, pages that never shift
// as they load, the album's own title, a large picture after one tap, a picture's page and a
// clip's page within one screen, and pictures known by their own names.
//
// Usage: node visitor-check.mjs TOOLS_DIR SITE_DIR program|albums
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { Checks, desktop, openPage, pageWidths, phone, screen, siteUrl, viewer,
         withBrowser } from './browser-support.mjs';

const [toolsDir, siteDir, kind] = process.argv.slice(2);
const checks = new Checks();
const check = checks.check.bind(checks);

// What each gallery holds, as its script makes it.
const sites = {
    program: {
        albums: ['test0.htm'],
        pictures: ['IMG_0001.jpg.htm', 'IMG_0003.jpg.htm', 'IMG_0005.jpg.htm'],
        clips: [],
        // The album page, and a picture the visitor opens by its own name.
        named: { album: 'test0.htm', index: 3, name: 'IMG_0004.jpg', alt: 'IMG 0004' },
    },
    albums: {
        albums: ['test0.htm', 'Day two/test0.htm', 'Day two/Évening walk/test0.htm', 'Harbour/test0.htm'],
        pictures: ['IMG_0001.jpg.htm', 'Day two/IMG_0004.jpg.htm', 'Harbour/IMG_0006.jpg.htm'],
        clips: ['Harbour/boats.mp4.htm', 'Harbour/quay.mp4.htm'],
        named: { album: 'Day two/test0.htm', index: 1, name: 'IMG_0004.jpg', alt: 'IMG 0004' },
        // Sub-albums: their heading, and the crumbs above it, the gallery's title first.
        headings: {
            'test0.htm': { h1: 'Holiday 2026', crumbs: [] },
            'Day two/test0.htm': { h1: 'The second day', crumbs: ['Holiday 2026', 'The second day'] },
            'Day two/Évening walk/test0.htm': {
                h1: 'Évening walk', crumbs: ['Holiday 2026', 'The second day', 'Évening walk'] },
            'Harbour/test0.htm': { h1: 'Harbour', crumbs: ['Holiday 2026', 'Harbour'] },
        },
    },
};
const site = sites[kind];
if (!site) {
    console.error('usage: node visitor-check.mjs TOOLS_DIR SITE_DIR program|albums');
    process.exit(2);
}
const url = (page) => siteUrl(siteDir, page);

// Loads the page and everything below its fold: the lazy thumbnails come in as a visitor
// scrolls, at the sizes the screen asks for.
async function loadWhole(page, address, go = true) {
    if (go) await page.goto(address, { waitUntil: 'load' });
    await page.evaluate(async () => {
        for (let y = 0; y < document.documentElement.scrollHeight; y += innerHeight / 2) {
            scrollTo(0, y);
            await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 30)));
        }
        await Promise.all([...document.images].map((img) => img.decode().catch(() => {})));
        scrollTo(0, 0);
    });
}

// Thumbnails drawn wider than the file they loaded, in device pixels, 2 pixels allowed for
// rounding, where the page offers a wider file of the picture (a source smaller than the
// screen asks for has none); and how many were loaded.
async function blurredThumbnails(page) {
    return page.evaluate(async () => {
        const widthOf = (src) => new Promise((resolve) => {
            const image = new Image();
            image.onload = () => resolve(image.naturalWidth);
            image.onerror = () => resolve(0);
            image.src = src;
        });
        const found = { loaded: 0, blurred: [] };
        for (const img of document.querySelectorAll('main a.pic img, main .albums img')) {
            if (!img.complete || !img.currentSrc || img.naturalWidth === 0) continue;
            found.loaded += 1;
            const drawn = img.getBoundingClientRect().width * devicePixelRatio;
            const file = await widthOf(img.currentSrc);
            const offered = (img.getAttribute('srcset') || '').split(',').filter(Boolean)
                .map((part) => parseInt(part.trim().split(/\s+/)[1], 10));
            const n = img.closest('a[data-n]')?.getAttribute('data-n');
            const display = n === undefined || n === null ? 0 : window.vistrelAlbum[n].w;
            const widest = Math.max(file, display, ...offered);
            if (file < drawn - 2 && file < widest) {
                found.blurred.push(`${decodeURIComponent(img.currentSrc.split('/').slice(-2).join('/'))} ` +
                                   `(${file} px) drawn ${drawn.toFixed(1)} px wide`);
            }
        }
        return found;
    });
}

async function checkSharpness(browser) {
    for (const width of [320, 390, 768, 1024, 1440, 2560]) {
        for (const density of [1, 2, 3]) {
            // A browser context of its own, so that no larger file loaded earlier stands in.
            const context = await browser.createBrowserContext();
            const page = await openPage(context, checks, screen(width, density));
            for (const album of site.albums) {
                await loadWhole(page, url(album));
                const found = await blurredThumbnails(page);
                check(found.loaded > 0 && found.blurred.length === 0,
                      `${album} at ${width}px ${density}x: ${found.loaded} thumbnails loaded; ` +
                      `blurred: ${found.blurred.join(', ')}`);
            }
            await context.close();
        }
    }
}

// A phone's rows: every one but the last holds two pictures or more, and a row of
// landscape pictures two or three.
async function checkPhoneRows(page) {
    for (const album of site.albums) {
        await loadWhole(page, url(album));
        const rows = await page.evaluate(() => {
            const lines = new Map();
            for (const img of document.querySelectorAll('main .rows a.pic img')) {
                const box = img.getBoundingClientRect();
                const top = Math.round(box.top);
                if (!lines.has(top)) lines.set(top, []);
                lines.get(top).push(img.naturalWidth > img.naturalHeight);
            }
            return [...lines.values()].slice(0, -1);
        });
        rows.forEach((row, index) => {
            const landscape = row.every((wide) => wide);
            check(row.length >= 2 && (!landscape || row.length <= 3),
                  `${album} on a phone: row ${index + 1} holds ${row.length} pictures`);
        });
    }
}

// The layout shift the page makes once it has loaded, as Chromium measures it: pictures
// coming in as the visitor scrolls, decoded late, or the scripts' work. What moves while the
// document itself streams in depends on how fast it comes, and is left out.
async function layoutShift(page, address) {
    await page.goto(address, { waitUntil: 'load' });
    const before = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(
        () => requestAnimationFrame(() => resolve(performance.now())))));
    await loadWhole(page, address, false);
    return page.evaluate((from) => new Promise((resolve) => {
        let total = 0;
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) {
                if (!entry.hadRecentInput && entry.startTime > from) total += entry.value;
            }
        }).observe({ type: 'layout-shift', buffered: true });
        setTimeout(() => resolve(total), 300);
    }), before);
}

async function checkNoShift(page, viewport) {
    for (const address of [site.albums[0], site.pictures[0], ...site.clips.slice(0, 1)]) {
        const shift = await layoutShift(page, url(address));
        check(shift === 0, `${address} at ${viewport.width}px shifts its layout by ${shift}`);
    }
}

async function checkHeadings(page) {
    for (const [album, expected] of Object.entries(site.headings ?? {})) {
        await page.goto(url(album), { waitUntil: 'load' });
        const seen = await page.evaluate(() => ({
            h1: document.querySelector('h1').textContent.trim(),
            crumbs: [...document.querySelectorAll('.crumbs li')].map((li) => li.textContent.trim()),
        }));
        check(seen.h1 === expected.h1, `${album}: the heading is "${seen.h1}", not "${expected.h1}"`);
        check(JSON.stringify(seen.crumbs) === JSON.stringify(expected.crumbs),
              `${album}: the crumbs are ${JSON.stringify(seen.crumbs)}, not ${JSON.stringify(expected.crumbs)}`);
    }
}

// One tap on a picture's thumbnail shows the viewer with a display copy (the picture's, or
// a narrower copy of it), not a thumbnail.
async function checkTap(page) {
    for (const album of site.albums) {
        await page.goto(url(album), { waitUntil: 'load' });
        const link = await page.$('a.pic[data-kind="picture"]');
        if (!link) continue;
        const copies = await link.evaluate((a) => {
            const item = window.vistrelAlbum[a.getAttribute('data-n')];
            return [item.src, ...(item.widths || []).map((copy) => copy.src)]
                .map((src) => new URL(src, document.baseURI).href);
        });
        await link.tap();
        const seen = await viewer(page);
        check(seen.open && seen.shown && copies.includes(seen.src) && /\/web\/[^/]+$/.test(seen.src),
              `${album}: a tap shows the viewer with a display copy, not ${seen.src}`);
    }
}

// What of the page lies outside the window: a box is whole on the screen or it is not.
async function offScreen(page, selectors) {
    return page.evaluate((wanted) => wanted.flatMap((selector) => {
        const element = document.querySelector(selector);
        if (!element) return [`no ${selector}`];
        const box = element.getBoundingClientRect();
        const inside = box.width > 0 && box.height > 0 && box.top >= 0 && box.left >= 0 &&
            box.bottom <= innerHeight + 0.5 && box.right <= innerWidth + 0.5;
        return inside ? [] : [`${selector} at ${Math.round(box.left)},${Math.round(box.top)} ` +
                              `${Math.round(box.width)}x${Math.round(box.height)}`];
    }), selectors);
}

// A picture's page shows the whole photo, undistorted, its caption and its navigation
// without scrolling; a clip's page never scrolls sideways and its video fits the window.
async function checkOneScreen(page, viewport) {
    for (const address of site.pictures) {
        await loadWhole(page, url(address));
        const away = await offScreen(page, ['main .shot img', 'main .shot figcaption', 'header nav']);
        const whole = await page.evaluate(() => {
            const img = document.querySelector('main .shot img');
            const box = img.getBoundingClientRect();
            return img.naturalWidth > 0 &&
                Math.abs(box.width / box.height - img.naturalWidth / img.naturalHeight) < 0.02;
        });
        check(away.length === 0 && whole,
              `${address} at ${viewport.width}x${viewport.height}: off the screen: ${away.join('; ')}` +
              `${whole ? '' : '; the photo is not shown whole'}`);
    }
    for (const address of site.clips) {
        await loadWhole(page, url(address));
        const widths = await pageWidths(page);
        check(widths.scrollWidth <= widths.clientWidth,
              `${address} at ${viewport.width}px is ${widths.scrollWidth}px wide`);
        const away = await offScreen(page, ['main .shot video']);
        check(away.length === 0, `${address} at ${viewport.width}x${viewport.height}: the video ` +
              `does not fit the window: ${away.join('; ')}`);
    }
}

// Pictures keep their own names: the thumbnail's page, the viewer's address and the alt
// text come from the source's name, and no address or text names a numbered copy.
async function checkOwnNames(page) {
    const { album, index, name, alt } = site.named;
    const pageName = `${name}.htm`;
    check(existsSync(join(siteDir, album, '..', pageName)), `${album}: ${pageName} is published`);
    await page.goto(url(album), { waitUntil: 'load' });
    const seen = await page.evaluate((n) => {
        const link = document.querySelector(`a.pic[data-n="${n}"]`);
        const named = [...document.querySelectorAll('[href], [src], [srcset], [alt]')].flatMap(
            (element) => ['href', 'src', 'srcset', 'alt'].map((a) => element.getAttribute(a) ?? ''));
        named.push(...window.vistrelAlbum.flatMap((item) => [item.name, item.page, item.src, item.alt]));
        return { href: link.getAttribute('href'), alt: link.querySelector('img').alt,
                 numbered: named.filter((text) => /test\d{4}/.test(text)) };
    }, index);
    check(seen.href === encodeURI(pageName), `${album}: thumbnail ${index} opens ${seen.href}, not ${pageName}`);
    check(seen.alt === alt, `${album}: thumbnail ${index} reads "${seen.alt}", not "${alt}"`);
    check(seen.numbered.length === 0, `${album} names numbered copies: ${seen.numbered.join(', ')}`);
    await page.click(`a.pic[data-n="${index}"]`);
    const shown = await viewer(page);
    check(shown.hash === `#${encodeURIComponent(name)}`, `${album}: the viewer's address is ${shown.hash}, not #${name}`);
    await page.goto(url(join(album, '..', pageName)), { waitUntil: 'load' });
    const own = await page.evaluate(() => document.querySelector('main .shot img').alt);
    check(own === alt, `${pageName}: the picture reads "${own}", not "${alt}"`);
}

await withBrowser(toolsDir, async (browser) => {
    await checkSharpness(browser);
    for (const viewport of [phone, desktop]) {
        const page = await openPage(browser, checks, viewport);
        await checkNoShift(page, viewport);
        await checkOneScreen(page, viewport);
        if (viewport === phone) {
            await checkPhoneRows(page);
            await checkTap(page);
        } else {
            await checkHeadings(page);
            await checkOwnNames(page);
        }
        await page.close();
    }
});
checks.finish();
