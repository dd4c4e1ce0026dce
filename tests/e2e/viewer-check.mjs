// Works the web-ready viewer in headless Chromium (Debian's /usr/bin/chromium, driven by
// puppeteer-core) as visitors do, over galleries the program makes: on a phone with touches
// sent through the DevTools protocol, and on a desktop with a mouse and its wheel. Full
// screen goes on and off; a double tap, a pinch, a double click and the wheel zoom at the
// point, a zoomed picture pans inside its edges instead of stepping and loads the original;
// a link to a picture opens it and Back closes it; the slideshow's pace is chosen and kept;
// the page's own words replace the English ones.
//
// Usage: node viewer-check.mjs TOOLS_DIR ORIGINALS_SITE_DIR ALBUM_SITE_DIR
// ORIGINALS_SITE_DIR: a gallery of camera-sized pictures that publishes the originals;
// ALBUM_SITE_DIR: a gallery of albums with a clip.
import { Checks, desktop, phone, siteUrl as url, withBrowser } from './browser-support.mjs';

const [toolsDir, originalsSite, albumSite] = process.argv.slice(2);
const checks = new Checks();
const check = (ok, what) => checks.check(ok, what);
// A part that throws (the viewer is not as expected) fails and the rest still run.
async function part(name, run) {
    try {
        await run();
    } catch (error) {
        check(false, `${name}: ${error.message.split('\n')[0]}`);
    }
}
const near = (a, b, within = 4) => Math.abs(a - b) <= within;

// What the viewer shows: the picture's box on the screen and its untransformed size (so the
// scale), the stage's box, the position, the address and full screen.
async function seen(page) {
    return page.evaluate(() => {
        const box = document.querySelector('dialog.lv');
        const img = box?.querySelector('.lv-stage img');
        const rect = img?.getBoundingClientRect();
        const stage = box?.querySelector('.lv-stage');
        return {
            open: !!box?.open,
            at: box?.querySelector('[role=status]').textContent,
            hash: decodeURIComponent(location.hash.slice(1)),
            src: img?.src,
            box: rect && { left: rect.left, top: rect.top, width: rect.width, height: rect.height },
            scale: img ? rect.width / img.offsetWidth : 0,
            stage: stage && JSON.parse(JSON.stringify(stage.getBoundingClientRect())),
            touchAction: stage?.style.touchAction,
            fullscreen: document.fullscreenElement?.tagName ?? null,
        };
    });
}

async function openAt(page, site, pageName, number) {
    await page.goto(url(site, pageName), { waitUntil: 'load' });
    await page.click(`a.pic[data-n="${number}"]`);
    await page.waitForFunction(() => document.querySelector('dialog.lv')?.open, { timeout: 5000 });
}

async function waitFor(page, fn, arg) {
    return page.waitForFunction(fn, { timeout: 5000 }, arg).then(() => true, () => false);
}

// Touches through the DevTools protocol: each step lists the fingers down, as [x, y] pairs
// or [x, y, id] (the id is the finger's place in the list unless given).
async function touch(page, steps) {
    const session = await page.createCDPSession();
    let down = 0;
    for (const fingers of steps) {
        const touchPoints = fingers.map(([x, y, id], index) => ({ x, y, id: id ?? index }));
        const type = fingers.length === 0 ? 'touchEnd' : fingers.length > down ? 'touchStart' : 'touchMove';
        await session.send('Input.dispatchTouchEvent', { type, touchPoints });
        down = fingers.length;
    }
    await session.detach();
}
const doubleTap = (page, x, y) => touch(page, [[[x, y]], [], [[x, y]], []]);
function drag(page, x, y, dx, dy) {
    const steps = [1, 2, 3, 4].map((part) => [[x + (dx * part) / 4, y + (dy * part) / 4]]);
    return touch(page, [[[x, y]], ...steps, []]);
}

// Where a point of the picture is on the screen, from where it was in the box before.
function follow(point, before, after) {
    return [after.left + ((point[0] - before.left) / before.width) * after.width,
            after.top + ((point[1] - before.top) / before.height) * after.height];
}

async function albumItem(page, number) {
    return page.evaluate((n) => {
        const item = window.vistrelAlbum[n];
        return { original: item.original && new URL(item.original, document.baseURI).href,
                 src: new URL(item.src, document.baseURI).href, count: window.vistrelAlbum.length };
    }, number);
}

async function checkTouchZoom(page) {
    await openAt(page, originalsSite, 'test0.htm', 0);
    const item = await albumItem(page, 0);
    let before = await seen(page);
    check(before.at === `1 of ${item.count}` && near(before.scale, 1, 0.01) && before.touchAction === 'none',
          `phone: the viewer opens at 1x with the stage taking the fingers (${JSON.stringify(before)})`);
    // A third of the way across, on the picture's middle line: clear of every edge at 2.5x.
    const point = [before.box.left + before.box.width / 3, before.box.top + before.box.height / 2];
    await doubleTap(page, ...point);
    let after = await seen(page);
    const moved = follow(point, before.box, after.box);
    check(after.scale > 2 && near(moved[0], point[0]) && near(moved[1], point[1]),
          `phone: a double tap zooms in (${after.scale}x) keeping the tapped point (${moved} vs ${point})`);
    check(await waitFor(page, (src) => document.querySelector('.lv-stage img').src === src, item.original),
          `phone: zoomed past the display copy, the original ${item.original} is loaded`);

    before = after;
    await drag(page, 200, point[1], -100, 0);
    after = await seen(page);
    check(after.at === before.at && after.hash === before.hash && after.scale > 2,
          `phone: one finger on a zoomed picture does not step (${after.at}, #${after.hash})`);
    check(near(after.box.left - before.box.left, -100),
          `phone: one finger pans the zoomed picture (by ${after.box.left - before.box.left})`);
    await drag(page, 20, point[1], 350, 0);
    after = await seen(page);
    check(near(after.box.left, after.stage.left, 1),
          `phone: the pan stops at the picture's edge (${after.box.left} vs ${after.stage.left})`);

    await doubleTap(page, 200, point[1]);
    after = await seen(page);
    check(near(after.scale, 1, 0.01), `phone: a second double tap zooms back to fit (${after.scale}x)`);
    await drag(page, 300, point[1], -200, 10);
    after = await seen(page);
    check(after.at === `2 of ${item.count}`, `phone: at 1x a swipe steps to the next picture (${after.at})`);

    // Two fingers apart around a centre: the picture grows and the centre stays put.
    before = after;
    const centre = [before.box.left + before.box.width / 2, before.box.top + before.box.height / 2];
    const pinch = [0, 1, 2, 3, 4].map((part) => [[centre[0] - 30 - part * 20, centre[1]],
                                                  [centre[0] + 30 + part * 20, centre[1]]]);
    await touch(page, [[pinch[0][0]], ...pinch, [[...pinch[4][1], 1]], []]);
    after = await seen(page);
    const kept = follow(centre, before.box, after.box);
    check(after.scale > 2 && near(kept[0], centre[0], 8) && near(kept[1], centre[1], 8),
          `phone: a pinch zooms (${after.scale}x) around its centre (${kept} vs ${centre})`);
    check(after.at === before.at, `phone: a pinch does not step (${after.at})`);
    await page.keyboard.press('ArrowRight');
    after = await seen(page);
    check(after.at === `3 of ${item.count}` && near(after.scale, 1, 0.01),
          `phone: stepping shows the next picture at 1x (${after.at}, ${after.scale}x)`);
}

async function checkFullScreen(page, where, press) {
    await openAt(page, originalsSite, 'test0.htm', 1);
    const state = async () => page.evaluate(() => {
        const box = document.querySelector('dialog.lv');
        const hit = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
        return { element: document.fullscreenElement?.tagName ?? null, open: box.open,
                 visible: box.contains(hit), pressed: box.querySelector('[data-do=full]')
                     .getAttribute('aria-pressed') };
    });
    const entered = () => waitFor(page, () => document.fullscreenElement !== null &&
        document.querySelector('[data-do=full]').getAttribute('aria-pressed') === 'true');
    const left = () => waitFor(page, () => document.fullscreenElement === null &&
        document.querySelector('[data-do=full]').getAttribute('aria-pressed') === 'false');
    for (const [how, toggle] of press) {
        await toggle();
        const on = await entered();
        let now = await state();
        check(on && now.open && now.visible && now.pressed === 'true',
              `${where}: ${how} enters full screen with the viewer shown (${JSON.stringify(now)})`);
        await toggle();
        const off = await left();
        now = await state();
        check(off && now.open && now.pressed === 'false',
              `${where}: ${how} leaves full screen, the viewer still open (${JSON.stringify(now)})`);
    }
    await press[0][1]();
    await entered();
    await page.click('[data-do=close]');
    check(await left() && !(await seen(page)).open, `${where}: closing the viewer leaves full screen`);
}

async function checkDesktopZoom(page) {
    await openAt(page, originalsSite, 'test0.htm', 3);
    const item = await albumItem(page, 3);
    let before = await seen(page);
    const point = [before.box.left + before.box.width * 0.4, before.box.top + before.box.height * 0.4];
    await page.mouse.click(...point, { count: 2 });
    let after = await seen(page);
    let moved = follow(point, before.box, after.box);
    check(after.scale > 2 && near(moved[0], point[0]) && near(moved[1], point[1]),
          `desktop: a double click zooms in (${after.scale}x) at the point (${moved} vs ${point})`);
    check(await waitFor(page, (src) => document.querySelector('.lv-stage img').src === src, item.original),
          `desktop: zoomed, the original ${item.original} is loaded`);

    before = after;
    await page.mouse.move(700, 450);
    await page.mouse.down();
    await page.mouse.move(640, 420, { steps: 4 });
    await page.mouse.up();
    after = await seen(page);
    const by = [after.box.left - before.box.left, after.box.top - before.box.top];
    check(after.open && near(by[0], -60) && near(by[1], -30),
          `desktop: dragging pans the zoomed picture (by ${by}) and keeps the viewer open`);
    await page.mouse.move(200, 200);
    await page.mouse.down();
    await page.mouse.move(1400, 880, { steps: 4 });
    await page.mouse.up();
    after = await seen(page);
    check(near(after.box.left, after.stage.left, 1) && near(after.box.top, after.stage.top, 1),
          `desktop: the pan stops at the picture's corner (${JSON.stringify(after.box)})`);
    await page.mouse.click(700, 450, { count: 2 });
    after = await seen(page);
    check(near(after.scale, 1, 0.01), `desktop: a second double click zooms back to fit`);

    for (const control of [false, true]) {
        before = await seen(page);
        const at = [before.box.left + before.box.width * 0.6, before.box.top + before.box.height * 0.5];
        await page.mouse.move(...at);
        if (control) await page.keyboard.down('Control');
        await page.mouse.wheel({ deltaY: control ? -60 : -300 });
        if (control) await page.keyboard.up('Control');
        await waitFor(page, () => document.querySelector('.lv-stage img').style.transform !== '');
        after = await seen(page);
        moved = follow(at, before.box, after.box);
        check(after.scale > 1.2 && near(moved[0], at[0]) && near(moved[1], at[1]),
              `desktop: the wheel${control ? ' with ctrl' : ''} zooms (${after.scale}x) at the pointer`);
        await page.keyboard.press('ArrowRight');
        after = await seen(page);
        check(near(after.scale, 1, 0.01), `desktop: stepping resets the zoom (${after.scale}x)`);
        await page.keyboard.press('ArrowLeft');
    }
}

// A clip is not zoomed and keeps the browser's gestures; details.js still adds its button.
async function checkClip(page) {
    await openAt(page, albumSite, 'Harbour/test0.htm', 0);
    const clip = await page.evaluate(() => {
        const stage = document.querySelector('.lv-stage');
        return { video: !!stage.querySelector('video'), touchAction: stage.style.touchAction,
                 zoomHidden: document.querySelector('[data-do=zoom-in]').hidden };
    });
    check(clip.video && clip.touchAction === '' && clip.zoomHidden,
          `clip: shown without zoom, the page's gestures kept (${JSON.stringify(clip)})`);
    const video = await page.evaluate(() => {
        const box = document.querySelector('.lv-stage video').getBoundingClientRect();
        return [box.left + box.width / 2, box.top + box.height / 2];
    });
    await page.mouse.click(...video, { count: 2 });
    const transform = await page.evaluate(() => document.querySelector('.lv-stage video')?.style.transform);
    check(transform === '', `clip: a double click does not zoom it`);
    await page.evaluate(() => { window.vistrelAlbum[1].details = [['Camera', 'Test camera']]; });
    await page.keyboard.press('ArrowRight');
    const details = await page.evaluate(() => {
        const button = document.querySelector('[aria-controls=lv-details]');
        return button && !button.hidden && button.nextElementSibling?.getAttribute('data-do');
    });
    check(details === 'close', `details: the Details button sits before Close (${details})`);
}

// A link names a picture: a fresh load, a link within the page and a reload open it, and Back
// closes it.
async function checkDeepLinks(page) {
    const gallery = url(originalsSite, 'test0.htm');
    await page.goto(gallery, { waitUntil: 'load' });
    const items = await page.evaluate(() => window.vistrelAlbum.map((item) => item.name));
    const shows = (at) => waitFor(page, (text) => document.querySelector('dialog.lv')?.open &&
        document.querySelector('.lv [role=status]').textContent === text, at);
    const closed = () => waitFor(page, () => !document.querySelector('dialog.lv')?.open && !location.hash);
    await page.evaluate((name) => { location.hash = encodeURIComponent(name); }, items[6]);
    check(await shows(`7 of ${items.length}`), `deep link: a link within the page opens its picture`);
    await page.evaluate(() => history.back());
    check(await closed() && page.url() === gallery, `deep link: Back closes it (${page.url()})`);

    await page.goto(`${gallery}#${encodeURIComponent(items[4])}`, { waitUntil: 'load' });
    let now = await seen(page);
    check(now.open && now.at === `5 of ${items.length}` && now.hash === items[4],
          `deep link: a fresh load of test0.htm#${items[4]} opens it (${now.at})`);
    await page.click('[data-do=close]');
    check(await closed(), `deep link: Close forgets the picture (${page.url()})`);

    await openAt(page, originalsSite, 'test0.htm', 13);
    await page.reload({ waitUntil: 'load' });
    now = await seen(page);
    check(now.open && now.at === `14 of ${items.length}`, `deep link: a reload opens the picture again`);
    await page.click('[data-do=close]');
    check(await closed() && page.url() === gallery, `deep link: Close after a reload forgets it`);
    await page.evaluate(() => history.forward());
    check(await shows(`14 of ${items.length}`),
          `deep link: Close after a reload steps back over the picture's entry (Forward reopens it)`);

    await openAt(page, originalsSite, 'test0.htm', 12);
    await page.reload({ waitUntil: 'load' });
    await page.evaluate(() => history.back());
    check(await closed(), `deep link: Back after a reload closes the viewer (${page.url()})`);

    const walk = url(albumSite, 'Day two/Évening walk/test0.htm');
    await page.goto(`${walk}#IMG_0005.jpg`, { waitUntil: 'load' });
    now = await seen(page);
    check(now.open && now.at.startsWith('1 of'), `deep link: an album's page opens its picture`);
}

async function checkPace(page) {
    const intervals = () => page.evaluate(() => window.intervals.slice());
    await openAt(page, originalsSite, 'test0.htm', 0);
    const pace = await page.evaluate(() => {
        const select = document.querySelector('.lv select');
        return { value: select.value, label: select.getAttribute('aria-label'),
                 options: [...select.options].map((o) => o.value) };
    });
    check(pace.value === '4' && pace.label === 'Seconds per picture' && pace.options.join() === '2,4,8',
          `pace: 2, 4 or 8 seconds, 4 at first (${JSON.stringify(pace)})`);
    await page.click('[data-do=play]');
    check((await intervals()).at(-1) === 4000, `pace: the slideshow starts at 4 seconds`);
    await page.select('.lv select', '8');
    check((await intervals()).at(-1) === 8000, `pace: choosing 8 runs the slideshow every 8 seconds`);
    await page.reload({ waitUntil: 'load' });
    const kept = await page.evaluate(() => document.querySelector('.lv select').value);
    await page.click('[data-do=play]');
    check(kept === '8' && (await intervals()).at(-1) === 8000,
          `pace: the choice is kept for the session (${kept})`);
}

// A translated gallery's words, set as text: markup in them stays text.
async function checkWords(browser) {
    const page = await browser.newPage();
    // The page sets its own catalog's words; these stand in for a catalog that lacks some.
    await page.evaluateOnNewDocument(() => {
        const words = { viewer: 'Bildbetrachter', next: 'Weiter', position: '{n} von {count}',
                        close: '<b>Zu</b>', 'zoom-in': 'Vergrößern', pace: 'Sekunden' };
        Object.defineProperty(window, 'vistrelWords', { get: () => words, set: () => {} });
    });
    await openAt(page, originalsSite, 'test0.htm', 1);
    const words = await page.evaluate(() => {
        const box = document.querySelector('dialog.lv');
        return { label: box.getAttribute('aria-label'), at: box.querySelector('[role=status]').textContent,
                 next: box.querySelector('[data-do=next]').textContent,
                 close: box.querySelector('[data-do=close]').textContent, bold: !!box.querySelector('b'),
                 zoom: box.querySelector('[data-do=zoom-in]').getAttribute('aria-label'),
                 pace: box.querySelector('select').getAttribute('aria-label'),
                 previous: box.querySelector('[data-do=prev]').textContent };
    });
    check(words.label === 'Bildbetrachter' && words.at === '2 von 20' && words.next === 'Weiter' &&
          words.zoom === 'Vergrößern' && words.pace === 'Sekunden' && words.previous === 'Previous',
          `words: the page's words, English where it has none (${JSON.stringify(words)})`);
    check(words.close === '<b>Zu</b>' && !words.bold, `words: markup in a word stays text`);
    await page.close();
}

await withBrowser(toolsDir, async (browser) => {
    const [page] = await browser.pages();
    page.on('pageerror', (error) => check(false, `script error on ${page.url()}: ${error}`));
    // Every interval the pages ask for, so that the pace is read without waiting on it.
    await page.evaluateOnNewDocument(() => {
        const set = window.setInterval;
        window.intervals = [];
        window.setInterval = (fn, ms, ...rest) => {
            window.intervals.push(ms);
            return set(fn, ms, ...rest);
        };
    });
    await page.setViewport(phone);
    await part('phone zoom', () => checkTouchZoom(page));
    await part('phone full screen',
               () => checkFullScreen(page, 'phone', [['the button', () => page.tap('[data-do=full]')]]));
    await part('clip', () => checkClip(page));
    await page.setViewport(desktop);
    await part('desktop full screen', () => checkFullScreen(page, 'desktop', [
        ['the button', () => page.click('[data-do=full]')], ['F', () => page.keyboard.press('f')]]));
    await part('desktop zoom', () => checkDesktopZoom(page));
    await part('deep links', () => checkDeepLinks(page));
    await part('pace', () => checkPace(page));
    await part('words', () => checkWords(browser));
}, desktop);
checks.finish();
