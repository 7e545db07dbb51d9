/*
 * Connects a document to the window that hosts it. Pages of the program get this inside the
 * shared page script (the build puts it after jQuery, before the page helpers); pages of the web
 * portal (work views) get it injected by the host, after the channel script. Once the channel is
 * open the window's bridge is window.mainWindowObject, and the host is told that this document is
 * connected; code that needs the channel itself waits with window.__tarvoChannel.whenOpen.
 */
(function (global) {
  'use strict';

  // The names the host publishes the window's bridge and itself under; the host spells them too
  // (PageHost::bridgeName and PageHost::hostName).
  var BRIDGE = 'mainWindowObject';
  var HOST = 'tarvoPageHost';

  if (global.__tarvoChannel) return;
  var opened = null;
  var waiting = [];
  global.__tarvoChannel = {
    // fn(channel, host) once the channel is open; host is null when no host published itself.
    whenOpen: function (fn) {
      if (opened) fn(opened.channel, opened.host);
      else waiting.push(fn);
    }
  };

  var qt = global.qt;
  if (!qt || !qt.webChannelTransport) return;
  // Names this document to the host, which asks for it after every load to learn which document
  // the page shows: only that document's report makes the page ready.
  var token = Date.now().toString(36) + '.' + Math.random().toString(36).slice(2);
  global.__tarvoChannelStarted = token;

  function channelOpened(channel) {
    var host = channel.objects[HOST] || null;
    global[BRIDGE] = channel.objects[BRIDGE];
    opened = { channel: channel, host: host };
    waiting.splice(0).forEach(function (fn) { fn(channel, host); });
    if (host) host.ready(token);
    if (typeof global.CustomEvent === 'function') {
      global.dispatchEvent(new global.CustomEvent('tarvochannelready'));
    }
  }

  // Two channels on one transport take each other's answers, and page code may well open its
  // own: every later opening on this transport shares the first channel instead.
  function openChannel() {
    var Channel = global.QWebChannel;
    var transport = qt.webChannelTransport;
    var shared = null;
    var sharing = [];
    var first = new Channel(transport, function (channel) {
      shared = channel;
      channelOpened(channel);
      sharing.splice(0).forEach(function (callback) { callback(channel); });
    });
    global.QWebChannel = function (otherTransport, callback) {
      if (otherTransport !== transport) return new Channel(otherTransport, callback);
      if (typeof callback === 'function') {
        if (shared) callback(shared);
        else sharing.push(callback);
      }
      return first;
    };
  }

  if (typeof global.QWebChannel === 'function') {
    openChannel();
  } else {
    var script = global.document.createElement('script');
    script.src = 'qrc:///qtwebchannel/qwebchannel.js';
    script.onload = openChannel;
    (global.document.head || global.document.documentElement).appendChild(script);
  }
})(window);
