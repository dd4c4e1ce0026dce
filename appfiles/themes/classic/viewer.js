(function () {
var d = document, album = window.vistrelAlbum || [], kinds = {};
var box, stage, cap, at, save, back, fore, play, full;
var current = -1, timer = 0, pushed = false, opener = null, touch = null;
var interval = 4000;
if (!album.length) return;

// The narrowest copy that fills the screen at its pixel density: a phone loads the 800
// pixel one, a large screen the display copy.
function fit(item) {
  var best = { src: item.src, w: item.w }, copies = item.widths || [];
  var ratio = item.w && item.h ? item.w / item.h : 1;
  var need = Math.min(innerWidth, innerHeight * ratio) * (window.devicePixelRatio || 1);
  for (var i = copies.length - 1; i >= 0; i--) if (copies[i].w >= need) best = copies[i];
  return best.src;
}
kinds.picture = function (item) {
  var img = d.createElement('img');
  img.src = fit(item);
  img.alt = item.alt;
  if (item.w && item.h) { img.width = item.w; img.height = item.h; }
  return img;
};
// A clip plays in a video element, its poster frame shown until it starts; leaving it (a
// step, or closing) takes it out of the page, which stops it.
kinds.video = function (item) {
  var v = d.createElement('video');
  v.controls = true;
  v.playsInline = true;
  v.preload = 'none';
  v.poster = item.poster;
  v.src = item.src;
  v.setAttribute('aria-label', item.alt);
  return v;
};
function preload(i) {
  var item = album[i];
  if (item && item.kind === 'picture') new Image().src = fit(item);
}
function fromAddress() {
  var name;
  try { name = decodeURIComponent(location.hash.slice(1)); } catch (e) { return -1; }
  for (var i = 0; name && i < album.length; i++) if (album[i].name === name) return i;
  return -1;
}
function address(i) { return '#' + encodeURIComponent(album[i].name); }
function show(i) {
  if (i < 0 || i >= album.length) return false;
  current = i;
  var item = album[i], kind = kinds[item.kind] ? item.kind : 'picture';
  stage.replaceChildren(kinds[kind](item));
  stage.setAttribute('data-kind', kind);
  cap.textContent = item.caption;
  at.textContent = (i + 1) + ' of ' + album.length;
  save.href = item.original || item.src;
  save.textContent = item.original ? 'Download original' : 'Download';
  back.disabled = i === 0;
  fore.disabled = i === album.length - 1;
  preload(i + 1); preload(i - 1); preload(i + 2);
  // Scripts of their own (the details toggle) add to the viewer from what it shows.
  d.dispatchEvent(new CustomEvent('vistrel-viewer-show', { detail: { item: item, box: box } }));
  return true;
}
function step(by) {
  if (!show(current + by)) return;
  history.replaceState({ viewer: current }, '', address(current));
  if (current === album.length - 1) stopShow();
}
function stopShow() {
  clearInterval(timer);
  timer = 0;
  if (play) play.setAttribute('aria-pressed', 'false');
}
function toggleShow() {
  if (timer) { stopShow(); return; }
  if (current >= album.length - 1) return;
  play.setAttribute('aria-pressed', 'true');
  timer = setInterval(function () { step(1); }, interval);
}
function toggleFull() {
  if (d.fullscreenElement) d.exitFullscreen();
  else if (box.requestFullscreen) box.requestFullscreen().catch(function () {});
}
function open(i, push) {
  if (!box) build();
  if (!show(i)) return;
  if (push) history.pushState({ viewer: i }, '', address(i));
  else history.replaceState({ viewer: i }, '', address(i));
  pushed = pushed || push;
  if (!box.open) {
    opener = d.activeElement;
    box.showModal();
    box.focus();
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
  if (d.fullscreenElement) d.exitFullscreen();
  if (!box || !box.open) return;
  box.close();
  stage.replaceChildren();
  // Back to the thumbnail of the item shown last, where the visitor is now in the album.
  var thumb = d.querySelector('a[data-n="' + current + '"]') || opener;
  if (thumb && thumb.focus) thumb.focus();
}
function build() {
  box = d.createElement('dialog');
  box.className = 'lv';
  box.tabIndex = -1;
  box.setAttribute('aria-label', 'Picture viewer');
  box.innerHTML = '<div class="lv-stage"></div><p class="lv-cap"></p><p class="lv-bar">' +
    '<span class="lv-at" role="status"></span>' +
    '<button type="button" data-do="prev">Previous</button>' +
    '<button type="button" data-do="next">Next</button>' +
    '<button type="button" data-do="play" aria-pressed="false">Slideshow</button>' +
    '<button type="button" data-do="full" aria-pressed="false">Full screen</button>' +
    '<a class="lv-save" download>Download</a>' +
    '<button type="button" data-do="close">Close</button></p>';
  stage = box.querySelector('.lv-stage');
  cap = box.querySelector('.lv-cap');
  at = box.querySelector('.lv-at');
  save = box.querySelector('.lv-save');
  back = box.querySelector('[data-do="prev"]');
  fore = box.querySelector('[data-do="next"]');
  play = box.querySelector('[data-do="play"]');
  full = box.querySelector('[data-do="full"]');
  full.hidden = !d.fullscreenEnabled;
  box.addEventListener('click', function (e) {
    var what = e.target.getAttribute('data-do');
    if (e.target === box || e.target === stage || what === 'close') close();
    else if (what === 'prev' || what === 'next') step(what === 'prev' ? -1 : 1);
    else if (what === 'play') toggleShow();
    else if (what === 'full') toggleFull();
  });
  box.addEventListener('cancel', function (e) { e.preventDefault(); close(); });
  box.addEventListener('touchstart', function (e) {
    touch = e.touches.length === 1 ? { x: e.touches[0].clientX, y: e.touches[0].clientY } : null;
  }, { passive: true });
  box.addEventListener('touchend', function (e) {
    if (!touch || e.touches.length) return;
    var dx = e.changedTouches[0].clientX - touch.x, dy = e.changedTouches[0].clientY - touch.y;
    touch = null;
    if (Math.abs(dx) > 50 && Math.abs(dx) > Math.abs(dy)) step(dx < 0 ? 1 : -1);
    else if (dy > 80 && dy > Math.abs(dx)) close();
  });
  d.addEventListener('fullscreenchange', function () {
    full.setAttribute('aria-pressed', d.fullscreenElement ? 'true' : 'false');
  });
  d.body.appendChild(box);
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
window.addEventListener('keydown', function (e) {
  if (!box || !box.open || e.ctrlKey || e.metaKey || e.altKey) return;
  var k = e.key, control = e.target.closest && e.target.closest('button, a');
  if (k === 'ArrowLeft' || k === 'ArrowRight') step(k === 'ArrowLeft' ? -1 : 1);
  else if (k === 'f' || k === 'F') toggleFull();
  else if (k === ' ' && !control) toggleShow();
  else return;
  e.preventDefault();
}, true);
window.addEventListener('popstate', function () {
  var i = fromAddress();
  if (i < 0) shut();
  else open(i, false);
});
var first = fromAddress();
if (first >= 0) open(first, false);
})();
