(function () {
var d = document, album = window.vistrelAlbum || [], kinds = {};
var box, stage, cap, at, save, back, fore, play, full, pace, bigger, smaller;
var current = -1, timer = 0, pushed = false, opener = null, touch = null;
var seconds = [2, 4, 8], interval = 4000, kMost = 5, kTapped = 2.5;
// The shown picture, the size it fits the stage at, and how far it is zoomed and moved from
// there (in CSS pixels); shownWidth is the width of the copy it shows.
var picture = null, fitted = null, shownWidth = 0, zoom = { s: 1, x: 0, y: 0 };
var pointers = {}, gesture = null, lastTap = null, touchedAt = -1e9, dragged = false;
if (!album.length) return;

// The page's own words where it gives them (a translated gallery), else the English ones.
function word(key, english) {
  var words = window.vistrelWords, text = words && words[key];
  return typeof text === 'string' && text ? text : english;
}
try {
  var kept = Number(sessionStorage.getItem('vistrel-pace'));
  if (seconds.indexOf(kept) >= 0) interval = kept * 1000;
} catch (e) { /* storage refused: the default pace */ }

// The narrowest copy that fills the screen at its pixel density: a phone loads the 800
// pixel one, a large screen the display copy.
function fit(item) {
  var best = { src: item.src, w: item.w }, copies = item.widths || [];
  var ratio = item.w && item.h ? item.w / item.h : 1;
  var need = Math.min(innerWidth, innerHeight * ratio) * (window.devicePixelRatio || 1);
  for (var i = copies.length - 1; i >= 0; i--) if (copies[i].w >= need) best = copies[i];
  return best;
}
kinds.picture = function (item) {
  var img = d.createElement('img'), best = fit(item);
  img.src = best.src;
  shownWidth = best.w || 0;
  img.alt = item.alt;
  img.draggable = false;
  img.style.transformOrigin = '0 0';
  if (item.w && item.h) { img.width = item.w; img.height = item.h; }
  img.addEventListener('load', function () { if (img === picture && !fitted) place(); });
  return img;
};
// A clip plays in a video element, its poster frame shown until it starts; leaving it (a
// step, or closing) takes it out of the page, which stops it.
kinds.video = function (item) {
  var v = d.createElement('video');
  v.controls = v.playsInline = true;
  v.preload = 'none';
  v.poster = item.poster;
  v.src = item.src;
  v.setAttribute('aria-label', item.alt);
  return v;
};
function preload(i) {
  var item = album[i];
  if (item && item.kind === 'picture') new Image().src = fit(item).src;
}

// Zoom: the picture keeps its fitted box and is moved and scaled by a transform, so that a
// gesture never lays the page out again.
function place() {
  if (!picture) return;
  var item = album[current], w = item.w || picture.naturalWidth;
  var h = item.h || picture.naturalHeight;
  var sw = stage.clientWidth, sh = stage.clientHeight;
  if (!w || !h || !sw || !sh) { fitted = null; return; }
  var k = Math.min(1, sw / w, sh / h);
  fitted = { w: w * k, h: h * k, l: (sw - w * k) / 2, t: (sh - h * k) / 2, sw: sw, sh: sh };
  picture.style.width = fitted.w + 'px';
  picture.style.height = fitted.h + 'px';
  apply();
}
// Centred where the picture is smaller than the stage, else never past its own edges.
function inside(offset, size, start, room) {
  if (size <= room) return (room - size) / 2 - start;
  return Math.min(-start, Math.max(room - start - size, offset));
}
function apply() {
  if (!picture || !fitted) return;
  zoom.x = inside(zoom.x, fitted.w * zoom.s, fitted.l, fitted.sw);
  zoom.y = inside(zoom.y, fitted.h * zoom.s, fitted.t, fitted.sh);
  picture.style.transform = zoom.s === 1 ? '' :
    'translate(' + zoom.x + 'px,' + zoom.y + 'px) scale(' + zoom.s + ')';
  picture.style.cursor = zoom.s > 1 ? (gesture ? 'grabbing' : 'grab') : 'zoom-in';
  smaller.disabled = zoom.s <= 1;
  bigger.disabled = zoom.s >= kMost;
  sharpen();
}
// Past the shown copy's own pixels the largest copy published takes its place, once loaded.
function sharpen() {
  var item = album[current], img = picture, largest = item.original || item.src;
  var need = fitted.w * zoom.s * (window.devicePixelRatio || 1);
  if (zoom.s <= 1 || need <= shownWidth || img.getAttribute('src') === largest) return;
  shownWidth = Infinity;
  var full = new Image();
  full.onload = function () { if (img === picture) img.src = largest; };
  full.src = largest;
}
// Zooms to scale s keeping the stage point (x, y) where it is.
function zoomAt(s, x, y) {
  if (!picture || !fitted) return;
  s = scale(s);
  var u = (x - fitted.l - zoom.x) / zoom.s, v = (y - fitted.t - zoom.y) / zoom.s;
  zoom = { s: s, x: x - fitted.l - s * u, y: y - fitted.t - s * v };
  apply();
}
function scale(s) { return Math.max(1, Math.min(kMost, s)); }
function zoomBy(factor) { if (fitted) zoomAt(zoom.s * factor, fitted.sw / 2, fitted.sh / 2); }
function toggleZoom(x, y) { zoomAt(zoom.s > 1 ? 1 : kTapped, x, y); }
function onStage(e) {
  var r = stage.getBoundingClientRect();
  return { x: e.clientX - r.left, y: e.clientY - r.top };
}

function fromAddress() {
  var name;
  try { name = decodeURIComponent(location.hash.slice(1)); } catch (e) { return -1; }
  for (var i = 0; name && i < album.length; i++) if (album[i].name === name) return i;
  return -1;
}
function address(i) { return '#' + encodeURIComponent(album[i].name); }
// The entry's state says whether opening pushed it, so that after a reload Close still
// steps back over it rather than leaving two entries for the page.
function entry(i) { return { viewer: i, opened: pushed }; }
function show(i) {
  if (i < 0 || i >= album.length) return false;
  current = i;
  var item = album[i], kind = kinds[item.kind] ? item.kind : 'picture';
  zoom = { s: 1, x: 0, y: 0 };
  fitted = gesture = null;
  pointers = {};
  stage.replaceChildren(kinds[kind](item));
  stage.setAttribute('data-kind', kind);
  picture = kind === 'picture' ? stage.firstChild : null;
  // The stage takes the fingers only while it shows a picture to zoom; a clip keeps the
  // browser's own gestures.
  stage.style.touchAction = picture ? 'none' : '';
  bigger.hidden = smaller.hidden = !picture;
  cap.textContent = item.caption;
  at.textContent = word('position', '{n} of {count}')
    .replace('{n}', function () { return String(i + 1); })
    .replace('{count}', function () { return String(album.length); });
  save.href = item.original || item.src;
  save.textContent = item.original ? word('download-original', 'Download original')
                                   : word('download', 'Download');
  back.disabled = i === 0;
  fore.disabled = i === album.length - 1;
  if (box.open) place();
  preload(i + 1); preload(i - 1); preload(i + 2);
  // Scripts of their own (the details toggle) add to the viewer from what it shows.
  d.dispatchEvent(new CustomEvent('vistrel-viewer-show', { detail: { item: item, box: box } }));
  return true;
}
function step(by) {
  if (!show(current + by)) return;
  history.replaceState(entry(current), '', address(current));
  if (current === album.length - 1) stopShow();
}
function stopShow() {
  clearInterval(timer);
  timer = 0;
  if (play) play.setAttribute('aria-pressed', 'false');
}
function startShow() {
  clearInterval(timer);
  play.setAttribute('aria-pressed', 'true');
  timer = setInterval(function () { step(1); }, interval);
}
function toggleShow() {
  if (timer) stopShow();
  else if (current < album.length - 1) startShow();
}
function setPace(s) {
  interval = s * 1000;
  try { sessionStorage.setItem('vistrel-pace', String(s)); } catch (e) { /* kept for now */ }
  if (timer) startShow();
}
// The document goes full screen, not the viewer: a dialog is refused it, and the open modal
// dialog stays above the document's own content.
function toggleFull() {
  var root = d.documentElement;
  if (d.fullscreenElement) quietly(d.exitFullscreen());
  else if (root.requestFullscreen) quietly(root.requestFullscreen());
}
// A refusal changes nothing the visitor sees, and older browsers return no promise.
function quietly(promise) { if (promise && promise.catch) promise.catch(function () {}); }
function open(i, push) {
  if (!box) build();
  if (!show(i)) return;
  pushed = pushed || push;
  history[push ? 'pushState' : 'replaceState'](entry(i), '', address(i));
  if (!box.open) {
    opener = d.activeElement;
    box.showModal();
    box.focus();
    place();
  }
}
// Closing steps back over the entry opening pushed, so that Back never reopens it.
function close() {
  if (pushed) { history.back(); return; }
  history.replaceState(null, '', location.pathname + location.search);
  shut();
}
function shut() {
  pushed = false;
  stopShow();
  if (d.fullscreenElement === d.documentElement) quietly(d.exitFullscreen());
  if (!box || !box.open) return;
  box.close();
  stage.replaceChildren();
  picture = null;
  // Back to the thumbnail of the item shown last, where the visitor is now in the album.
  var thumb = d.querySelector('a[data-n="' + current + '"]') || opener;
  if (thumb && thumb.focus) thumb.focus();
}
function element(tag, className, attributes) {
  var e = d.createElement(tag);
  if (className) e.className = className;
  for (var name in attributes) e.setAttribute(name, attributes[name]);
  return e;
}
function button(what, text, attributes) {
  var b = element('button', '', attributes);
  b.type = 'button';
  b.setAttribute('data-do', what);
  b.textContent = text;
  return b;
}
// "4 s" in the page's language where the browser knows the unit.
function secondsText(n) {
  try {
    return new Intl.NumberFormat(d.documentElement.lang || undefined,
      { style: 'unit', unit: 'second', unitDisplay: 'narrow' }).format(n);
  } catch (e) { return n + ' s'; }
}
function build() {
  var paceWord = word('pace', 'Seconds per picture'), bar = element('p', 'lv-bar');
  box = element('dialog', 'lv', { 'aria-label': word('viewer', 'Picture viewer'), tabindex: '-1' });
  // A zoomed picture stays within the stage, above the caption and the buttons.
  stage = element('div', 'lv-stage', { style: 'overflow:hidden;user-select:none' });
  cap = element('p', 'lv-cap');
  at = element('span', 'lv-at', { role: 'status' });
  back = button('prev', word('previous', 'Previous'));
  fore = button('next', word('next', 'Next'));
  smaller = button('zoom-out', '\u2212', { 'aria-label': word('zoom-out', 'Zoom out') });
  bigger = button('zoom-in', '+', { 'aria-label': word('zoom-in', 'Zoom in') });
  play = button('play', word('slideshow', 'Slideshow'), { 'aria-pressed': 'false' });
  pace = element('select', 'lv-pace', { 'aria-label': paceWord, title: paceWord });
  seconds.forEach(function (n) { pace.add(new Option(secondsText(n), String(n))); });
  pace.value = String(interval / 1000);
  full = button('full', word('full-screen', 'Full screen'), { 'aria-pressed': 'false' });
  full.hidden = !d.fullscreenEnabled;
  save = element('a', 'lv-save', { download: '' });
  bar.append(at, back, fore, smaller, bigger, play, pace, full, save,
             button('close', word('close', 'Close')));
  box.append(stage, cap, bar);
  box.addEventListener('click', function (e) {
    var what = e.target.getAttribute('data-do');
    if (e.target === box || e.target === stage) {
      // A tap beside a zoomed picture, or the end of a drag, is no wish to close.
      if (zoom.s === 1 && !dragged) close();
    } else if (what === 'close') close();
    else if (what === 'prev' || what === 'next') step(what === 'prev' ? -1 : 1);
    else if (what === 'play') toggleShow();
    else if (what === 'full') toggleFull();
    else if (what === 'zoom-in' || what === 'zoom-out') zoomBy(what === 'zoom-in' ? 1.5 : 1 / 1.5);
  });
  pace.addEventListener('change', function () { setPace(Number(pace.value)); });
  box.addEventListener('cancel', function (e) { e.preventDefault(); close(); });
  // A swipe steps or closes only at 1x: zoomed, one finger moves the picture.
  box.addEventListener('touchstart', function (e) {
    touch = e.touches.length === 1 && zoom.s === 1 ?
      { x: e.touches[0].clientX, y: e.touches[0].clientY } : null;
  }, { passive: true });
  box.addEventListener('touchend', function (e) {
    if (!touch || e.touches.length || zoom.s !== 1) { touch = null; return; }
    var dx = e.changedTouches[0].clientX - touch.x, dy = e.changedTouches[0].clientY - touch.y;
    touch = null;
    if (Math.abs(dx) > 50 && Math.abs(dx) > Math.abs(dy)) step(dx < 0 ? 1 : -1);
    else if (dy > 80 && dy > Math.abs(dx)) close();
  });
  var on = { pointerdown: pointerDown, pointermove: pointerMove, pointerup: pointerUp,
             pointercancel: pointerUp };
  for (var type in on) stage.addEventListener(type, on[type]);
  stage.addEventListener('dblclick', function (e) {
    // Fingers have their own double tap below; this is the mouse's.
    var p = onStage(e), mouse = e.timeStamp - touchedAt > 800;
    if (picture && mouse && (e.target === picture || zoom.s > 1)) toggleZoom(p.x, p.y);
  });
  stage.addEventListener('wheel', function (e) {
    if (!picture || (e.target !== picture && zoom.s === 1 && !e.ctrlKey)) return;
    e.preventDefault();
    var p = onStage(e), lines = e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? stage.clientHeight : 1;
    // ctrl+wheel is a trackpad's pinch, in smaller steps than a wheel's notches.
    zoomAt(zoom.s * Math.exp(-e.deltaY * lines * (e.ctrlKey ? 0.01 : 0.002)), p.x, p.y);
  }, { passive: false });
  d.addEventListener('fullscreenchange', function () {
    full.setAttribute('aria-pressed', d.fullscreenElement ? 'true' : 'false');
  });
  window.addEventListener('resize', function () { if (box.open) place(); });
  d.body.appendChild(box);
}

// One finger moves a zoomed picture, two pinch it around their centre, and two taps in a
// row zoom in at the tapped point or back out.
function pointerDown(e) {
  dragged = false;
  if (!picture || !fitted || e.button) return;
  pointers[e.pointerId] = onStage(e);
  if (e.pointerType === 'mouse') {
    if (zoom.s === 1 || e.target !== picture) { delete pointers[e.pointerId]; return; }
    picture.setPointerCapture(e.pointerId);
  }
  begin();
}
function begin() {
  var ids = Object.keys(pointers);
  gesture = null;
  if (ids.length >= 2) {
    var a = pointers[ids[0]], b = pointers[ids[1]], c = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
    gesture = { pinch: true, ids: ids, span: Math.hypot(a.x - b.x, a.y - b.y) || 1, s: zoom.s,
                u: (c.x - fitted.l - zoom.x) / zoom.s, v: (c.y - fitted.t - zoom.y) / zoom.s };
  } else if (ids.length === 1) {
    var p = pointers[ids[0]];
    gesture = { start: { x: p.x, y: p.y }, from: { x: zoom.x, y: zoom.y }, far: 0 };
  }
}
function pointerMove(e) {
  if (!pointers[e.pointerId] || !gesture || !fitted) return;
  var p = pointers[e.pointerId] = onStage(e);
  if (gesture.pinch) {
    var a = pointers[gesture.ids[0]], b = pointers[gesture.ids[1]];
    var s = scale(gesture.s * Math.hypot(a.x - b.x, a.y - b.y) / gesture.span);
    var cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    zoom = { s: s, x: cx - fitted.l - s * gesture.u, y: cy - fitted.t - s * gesture.v };
    dragged = true;
    return apply();
  }
  var dx = p.x - gesture.start.x, dy = p.y - gesture.start.y;
  gesture.far = Math.max(gesture.far, Math.abs(dx) + Math.abs(dy));
  if (gesture.far > 10) dragged = true;
  if (zoom.s === 1) return;
  zoom.x = gesture.from.x + dx;
  zoom.y = gesture.from.y + dy;
  apply();
}
function pointerUp(e) {
  var p = pointers[e.pointerId];
  if (!p) return;
  delete pointers[e.pointerId];
  var tap = gesture && !gesture.pinch && gesture.far <= 10 && e.type === 'pointerup';
  var left = Object.keys(pointers).length;
  // The finger still down after a pinch goes on moving the picture from where it is.
  begin();
  if (gesture) gesture.far = 11;
  if (e.pointerType === 'mouse') { apply(); return; }
  touchedAt = e.timeStamp;
  if (!tap || left) { lastTap = null; return; }
  if (e.target !== picture && zoom.s === 1) return;
  var near = lastTap && Math.hypot(p.x - lastTap.x, p.y - lastTap.y) < 40;
  var again = near && e.timeStamp - lastTap.t < 400;
  lastTap = again ? null : { t: e.timeStamp, x: p.x, y: p.y };
  if (again) toggleZoom(p.x, p.y);
}

d.addEventListener('click', function (e) {
  var a = e.target.closest && e.target.closest('a[data-n]');
  if (!a || e.button || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
  var i = Number(a.getAttribute('data-n'));
  if (!album[i]) return;
  e.preventDefault();
  open(i, true);
});
// Ahead of the page's own keys: while the viewer is open the arrows step through the album.
// The pace's list keeps its own keys.
window.addEventListener('keydown', function (e) {
  if (!box || !box.open || e.ctrlKey || e.metaKey || e.altKey) return;
  var k = e.key, target = e.target.closest ? e.target : box;
  if (target.closest('select')) return;
  if (k === 'ArrowLeft' || k === 'ArrowRight') step(k === 'ArrowLeft' ? -1 : 1);
  else if (k === 'f' || k === 'F') toggleFull();
  else if (k === ' ' && !target.closest('button, a')) toggleShow();
  else if ((k === '+' || k === '=') && picture) zoomBy(1.5);
  else if (k === '-' && picture) zoomBy(1 / 1.5);
  else return;
  e.preventDefault();
}, true);
// The address names the picture on loading (a shared link, a reload) and on Back and Forward.
function follow() {
  var i = fromAddress();
  if (i < 0) return shut();
  pushed = !!(history.state && history.state.opened);
  open(i, false);
}
window.addEventListener('popstate', follow);
follow();
})();
