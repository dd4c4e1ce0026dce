// The viewer's Details button and list, on galleries that show how pictures were taken.
(function () {
var d = document, button, list, open = false;
function fill(details) {
  list.replaceChildren();
  details.forEach(function (line) {
    var dt = d.createElement('dt'), dd = d.createElement('dd');
    dt.textContent = line[0];
    dd.textContent = line[1];
    list.append(dt, dd);
  });
}
function build(box) {
  list = d.createElement('dl');
  list.className = 'details lv-details';
  list.id = 'lv-details';
  box.querySelector('.lv-cap').after(list);
  button = d.createElement('button');
  button.type = 'button';
  button.textContent = (window.vistrelWords || {}).details || 'Details';
  button.setAttribute('aria-controls', list.id);
  box.querySelector('[data-do="close"]').before(button);
  button.addEventListener('click', function () {
    open = !open;
    button.setAttribute('aria-expanded', String(open));
    list.hidden = !open;
  });
}
d.addEventListener('vistrel-viewer-show', function (e) {
  var box = e.detail.box, details = e.detail.item.details || [];
  if (!button && !details.length) return;
  if (!button) build(box);
  fill(details);
  if (!details.length && d.activeElement === button) box.focus();
  button.hidden = !details.length;
  button.setAttribute('aria-expanded', String(open));
  list.hidden = !open || !details.length;
});
})();
