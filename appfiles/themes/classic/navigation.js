(function () {
var d = document;
d.addEventListener('keydown', function (e) {
  if (e.defaultPrevented || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
  var step = e.key === 'ArrowLeft' ? -1 : e.key === 'ArrowRight' ? 1 : 0;
  if (!step) return;
  var a = d.querySelector('nav a[rel~="' + (step < 0 ? 'prev' : 'next') + '"]');
  if (!a) return;
  e.preventDefault();
  location.href = a.href;
});
})();
