// What the browser checks share: headless Chromium (Debian's /usr/bin/chromium) driven by
// puppeteer-core, a tally of checks, the screens a visitor reads on, and what the viewer
// shows.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

// A phone as Chromium emulates one: the viewport meta counts and dense pictures are chosen.
// (A headless window cannot be made narrower than 500 pixels, so the size is emulated.)
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const desktop = { width: 1440, height: 900, deviceScaleFactor: 1 };

// A screen of width x height at a density, touch and mobile below a tablet's width.
export function screen(width, deviceScaleFactor, height = 900) {
    const small = width < 600;
    return { width, height, deviceScaleFactor, isMobile: small, hasTouch: small };
}

export class Checks {
    constructor() {
        this.failures = [];
        this.passed = 0;
    }

    check(ok, what) {
        if (ok) {
            this.passed += 1;
        } else {
            this.failures.push(what);
            console.log(`FAIL ${what}`);
        }
        return ok;
    }

    finish() {
        console.log(`${this.passed} passed, ${this.failures.length} failed`);
        process.exit(this.failures.length === 0 ? 0 : 1);
    }
}

// The address of a page of the site, its folders and name encoded.
export function siteUrl(siteDir, page) {
    return pathToFileURL(join(siteDir, page)).href;
}

// Runs body(browser) in a browser of its own, its window as large as the screen given (a
// phone's by default), closed and cleaned up afterwards.
export async function withBrowser(toolsDir, body, window = phone) {
    const puppeteer = createRequire(join(resolve(toolsDir), 'package.json'))('puppeteer-core');
    const profile = mkdtempSync(join(tmpdir(), 'vistrel-e2e-'));
    const browser = await puppeteer.launch({
        executablePath: '/usr/bin/chromium',
        headless: false,
        pipe: true,
        userDataDir: profile,
        defaultViewport: null,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               `--window-size=${window.width},${window.height}`],
    });
    try {
        await body(browser);
    } finally {
        await browser.close();
        rmSync(profile, { recursive: true, force: true });
    }
}

// A page at a screen, its script errors counted as failures.
export async function openPage(browserOrContext, checks, viewport) {
    const page = await browserOrContext.newPage();
    await page.setViewport(viewport);
    page.on('pageerror', (error) => checks.check(false, `script error on ${page.url()}: ${error}`));
    return page;
}

// What the viewer shows: its picture, position, download link and the address.
export async function viewer(page) {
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
        return { open: box.open, src: img?.src, shown: img?.naturalWidth > 0,
                 fileWidth: img?.naturalWidth, save: save.href, saveLoads,
                 at: box.querySelector('[role=status]').textContent,
                 focusInside: box.contains(document.activeElement),
                 name: decodeURIComponent(location.hash.slice(1)), hash: location.hash };
    });
}

export async function waitClosed(page) {
    return page.waitForFunction(() => !document.querySelector('dialog.lv')?.open, { timeout: 5000 })
        .then(() => true, () => false);
}

// A swipe through the DevTools protocol's touch events, from a third down the screen.
export async function swipe(page, dx, dy) {
    const session = await page.createCDPSession();
    const { width, height } = page.viewport();
    const x = width / 2;
    const y = height / 3;
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    for (let part = 1; part <= 4; part += 1) {
        await session.send('Input.dispatchTouchEvent', {
            type: 'touchMove', touchPoints: [{ x: x + (dx * part) / 4, y: y + (dy * part) / 4 }] });
    }
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await session.detach();
}

// The page's widths: a page wider than its window scrolls sideways.
export async function pageWidths(page) {
    return page.evaluate(() => ({
        scrollWidth: document.documentElement.scrollWidth,
        clientWidth: document.documentElement.clientWidth,
    }));
}
