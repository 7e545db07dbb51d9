/*
 * Small helpers shared by the main window's pages (user list, chat, action centre). Loaded after
 * the shared page script and before the page's own script.
 */

function textOf(value) {
  return value === undefined || value === null ? '' : String(value);
}

function isObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// Calls a slot of the main window with text arguments; before the channel is open there is no
// window to tell, and the call is dropped.
function callSlot(name) {
  var target = window.mainWindowObject;
  if (!target || typeof target[name] !== 'function') return false;
  var args = [];
  for (var i = 1; i < arguments.length; i++) args.push(textOf(arguments[i]));
  target[name].apply(target, args);
  return true;
}

// A size handed over as decimal text, in whole pixels; null when it is empty, negative or not a
// number.
function pixels(text) {
  var trimmed = textOf(text).trim();
  var value = Number(trimmed);
  return trimmed !== '' && isFinite(value) && value >= 0 ? Math.floor(value) : null;
}

// Sizes `selector` to the width and height native code hands a page's resize(); returns the size,
// or null (and leaves the page as it is) when either is no size.
function sizePage(selector, width, height, pageName) {
  var w = pixels(width);
  var h = pixels(height);
  if (w === null || h === null) {
    if (window.console) console.warn(pageName + ': resize ignored, not a size: ' + textOf(width) + ' x ' + textOf(height));
    return null;
  }
  $(selector).css({ width: w + 'px', height: h + 'px' });
  return { width: w, height: h };
}

// The Base64 of a JSON text, parsed; undefined when it is not Base64 of JSON.
function jsonFromBase64(text) {
  var json = base64_decode(textOf(text));
  if (json === '') return undefined;
  return jsonFromText(json);
}

function jsonFromText(text) {
  try {
    return JSON.parse(textOf(text));
  } catch (e) {
    return undefined;
  }
}
