/*
 * Pictures inside chat lines: the deferred address of a sent picture, the service's error picture
 * for a broken address, the picture viewer on a double click, and the pictures of received
 * messages that join the player's job-order form.
 */

var sayPictures = (function () {
  var LOADING_PATH = '/static/im_image/imageLoading.jpg';
  var ERROR_PATH = '/static/im_image/imageerror.png';

  // The service's own pictures; its base address comes from setServiceBaseUrl.
  function servicePicture(path) {
    var base = textOf(sayState.serviceBaseUrl);
    return base !== '' ? base.replace(/\/$/, '') + path : iconPath('imageLoading.jpg');
  }

  // A deferred address is followed only when it is a picture address: a web address or inline
  // picture data.
  function safeDeferred(address) {
    var text = textOf(address).trim();
    return /^https?:\/\/\S+$/i.test(text) || /^data:image\/(png|jpe?g|gif|bmp|webp);base64,[A-Za-z0-9+\/=\s]+$/i.test(text)
      ? text : '';
  }

  function onLoad(e) {
    var img = e.target;
    if (!(img instanceof HTMLImageElement) || !img.closest('.say-bubble, .say-form')) return;
    if (img.dataset.deferredDone || !img.hasAttribute('truesrc')) return;
    img.dataset.deferredDone = '1';
    if (textOf(img.getAttribute('src')).indexOf('file:') >= 0) return;
    var address = safeDeferred(img.getAttribute('truesrc'));
    if (address !== '') img.setAttribute('src', address);
  }

  function onError(e) {
    var img = e.target;
    if (img instanceof HTMLImageElement && img.dataset.fallback !== undefined && img.closest('.say-line')) {
      var fallback = img.dataset.fallback;
      delete img.dataset.fallback;
      if (fallback && img.getAttribute('src') !== fallback) img.setAttribute('src', fallback);
      return;
    }
    if (!(img instanceof HTMLImageElement) || !img.closest('.say-bubble, .say-form')) return;
    if (img.dataset.failed) return;
    img.dataset.failed = '1';
    img.setAttribute('src', servicePicture(ERROR_PATH));
  }

  // Double click on a picture of the class "openImage": the viewer gets it and every such picture
  // of the selected pane, newest first.
  function onDoubleClick(e) {
    var img = e.target;
    if (!(img instanceof HTMLImageElement) || !img.classList.contains('openImage')) return;
    var pane = img.closest('.say-pane');
    if (!pane) return;
    var list = [];
    sayScrollback.kept(pane).forEach(function (kept) { list.push.apply(list, kept.pictures || []); });
    pane.querySelectorAll('img.openImage').forEach(function (picture) { list.push(picture.getAttribute('src')); });
    list.reverse();
    callSlot('openImage', img.getAttribute('src'), base64_encode(JSON.stringify(list)));
  }

  // Each picture of a received message joins the job-order form of its player, with the
  // placeholder address dropped and the deferred address as the picture's own. The picture is
  // handed over as the tag of its cleaned element.
  function toJobOrder(uid, html) {
    var base = textOf(sayState.serviceBaseUrl).replace(/\/$/, '');
    sayText.pictures(html).forEach(function (img) {
      var address = textOf(img.getAttribute('src'));
      var placeholder = base !== '' ? address === base + LOADING_PATH : /\/static\/im_image\/imageLoading\.jpg$/.test(address);
      if (placeholder) img.removeAttribute('src');
      if (img.hasAttribute('truesrc')) {
        var deferred = img.getAttribute('truesrc');
        img.removeAttribute('truesrc');
        img.setAttribute('src', deferred);
      }
      callSlot('getUserImage', base64_encode(JSON.stringify({ uid: textOf(uid), image: img.outerHTML })));
    });
  }

  document.addEventListener('load', onLoad, true);
  document.addEventListener('error', onError, true);
  document.addEventListener('dblclick', onDoubleClick);

  return { toJobOrder: toJobOrder };
})();
