// The page's side of the layer's web half: plain DOM calls by element
// number, and a queue of what the user did, which the C++ message loop
// takes one event at a time. Nothing here calls into the program: a handler
// only queues and wakes the loop, so every step runs on the loop's stack.
// The controls keep every setting; the page only shows them.

mergeInto(LibraryManager.library, {
  $Page__postset: 'Page.init();',
  $Page: {
    elements: [null],
    queue: [],
    wake: null,
    timeouts: {},
    spoken: 0,
    announcedAt: -Infinity,
    heardMs: 300,
    init: function() {
      Page.channel = new MessageChannel();
      Page.channel.port1.onmessage = function() {
        var yielded = Page.yielding;
        Page.posted = Page.yielding = false;
        Page.wakeUp(yielded);
      };
      // One announcer for the page, made before anything is said so that a
      // screen reader already watches it. It stands wherever the page is
      // not inert: in the modal dialog that is open, else in the body.
      Page.announcer = document.createElement('div');
      Page.announcer.className = 'announcer';
      for (var i = 0; i < 2; ++i) Page.announcer.appendChild(document.createElement('div')).setAttribute('aria-live', 'polite');
      document.body.appendChild(Page.announcer);
      // A dialog's close event does not bubble; it is seen on the way down.
      document.addEventListener('close', Page.placeAnnouncer, true);
    },
    placeAnnouncer: function() {
      var open = document.querySelectorAll('dialog[open]');
      (open.length ? open[open.length - 1] : document.body).appendChild(Page.announcer);
    },
    // The loop goes on in a task of its own, once the browser has done what
    // the event it handles was for (a dialog closes after its submit event);
    // with `now`, for an event that is for nothing else, in this one.
    push: function(kind, id, detail, now) {
      Page.queue.push([kind, id, detail | 0]);
      if (now && Page.wake) Page.wakeUp(false);
      else Page.wakeSoon();
    },
    wakeSoon: function() {
      if (!Page.posted) {
        Page.posted = true;
        Page.channel.port2.postMessage(0);
      }
    },
    // A wait ends with an event, or when its time is up; a wake-up that
    // finds the queue already taken is not one.
    wakeUp: function(timeUp) {
      var wake = Page.wake;
      if (!wake || (!timeUp && Page.queue.length === 0)) return;
      Page.wake = null;
      clearTimeout(Page.timeout);
      wake(Page.queue.length > 0 ? 1 : 0);
    },
    el: function(id) { return id > 0 ? Page.elements[id] : document.body; },
    // Once before the next frame, so that a step's lines cost one layout,
    // not one each, and none inside the step.
    showEnd: function(e) {
      if (e.iflessonShowEnd) return;
      e.iflessonShowEnd = true;
      requestAnimationFrame(function() {
        e.iflessonShowEnd = false;
        e.scrollTop = e.scrollHeight;
      });
    },
    // Said by a screen reader: two live regions take turns, so that the
    // same words twice are heard twice.
    announce: function(text, fresh) {
      var regions = Page.announcer.children;
      if (fresh) {
        Page.spoken ^= 1;
        regions[Page.spoken ^ 1].textContent = '';
      }
      regions[Page.spoken].textContent = text;
      Page.announcedAt = performance.now();
    },
    setText: function(e, t) {
      if ('value' in e && e.tagName !== 'BUTTON') e.value = t;
      else e.textContent = t;
    },
    // The element of a page_make'd number at `node` or nearest above it,
    // up to `top`; 0 when none.
    numberOf: function(node, top) {
      for (var e = node; e; e = e === top ? null : e.parentNode)
        if (e.iflessonNumber) return e.iflessonNumber;
      return 0;
    },
    focusTarget: function(e) {
      return e.matches('[role=tablist]') ? e.querySelector('[role=tab][tabindex="0"]') : e;
    },
  },

  page_make__deps: ['$Page'],
  page_make: function(tag, parent) {
    var e = document.createElement(UTF8ToString(tag));
    Page.el(parent).appendChild(e);
    e.iflessonNumber = Page.elements.push(e) - 1;
    return e.iflessonNumber;
  },
  page_remove__deps: ['$Page'],
  page_remove: function(id) {
    var e = Page.elements[id];
    if (e) {
      e.remove();
      Page.elements[id] = null;
    }
  },
  // What the program changed since it last waited, `length` UTF-16 units:
  // records of element, name and value, a unit separator between, each
  // ended by a record separator; in a value a backslash escapes the unit
  // after it, "e" a record separator and "0" a zero. A name is a style
  // property; "." the element's look, a class; "@" a rule for the looks'
  // style sheet; "=" or "!" and a name an attribute set or removed; "?"
  // and a name a property, true when "1"; "#" the text; ">" the text box's
  // end shown; "~" words for a screen reader, "~fresh" new ones. An element
  // removed since is skipped.
  page_styles__deps: ['$Page'],
  page_styles: function(list, length) {
    var s = UTF16ToString(list, length * 2);
    var unescape = function(all, c) { return c === 'e' ? '\x1e' : c === '0' ? '\0' : c; };
    for (var at = 0; at < s.length;) {
      var a = s.indexOf('\x1f', at), b = s.indexOf('\x1f', a + 1), end = s.indexOf('\x1e', b + 1);
      if (a < 0 || b < 0 || end < 0) break;
      var id = +s.slice(at, a), name = s.slice(a + 1, b), v = s.slice(b + 1, end);
      at = end + 1;
      if (v.indexOf('\\') >= 0) v = v.replace(/\\([^])/g, unescape);
      if (name === '@') {
        var sheet = Page.looks || (Page.looks = document.head.appendChild(document.createElement('style')).sheet);
        sheet.insertRule(v, sheet.cssRules.length);
        continue;
      }
      var e = Page.el(id);
      if (!e) continue;
      switch (name.charAt(0)) {
      case '.':
        if (e.iflessonLook === v) break;
        if (!e.iflessonLook || !e.classList.replace(e.iflessonLook, v)) e.classList.add(v);
        e.iflessonLook = v;
        break;
      case '=':
        if (e.getAttribute(name = name.slice(1)) !== v) e.setAttribute(name, v);
        break;
      case '!':
        e.removeAttribute(name.slice(1));
        break;
      case '?':
        e[name.slice(1)] = v === '1';
        break;
      case '#':
        Page.setText(e, v);
        break;
      case '>':
        Page.showEnd(e);
        break;
      case '~':
        Page.announce(v, name === '~fresh');
        break;
      default:
        e.style.setProperty(name, v);
      }
    }
  },
  page_text__deps: ['$Page'],
  page_text: function(id, text) {
    Page.setText(Page.el(id), UTF16ToString(text));
  },
  page_call__deps: ['$Page'],
  page_call: function(id, method) {
    var e = Page.el(id);
    e[UTF8ToString(method)]();
    // It may have opened or closed a dialog.
    Page.placeAnnouncer();
  },
  // The text box's value, or its selected part, into `out`, UTF-16, at most
  // `size` units with the terminating zero; its length in units.
  page_value__deps: ['$Page'],
  page_value: function(id, selected, out, size) {
    var e = Page.el(id), v = e.value;
    if (selected) v = v.substring(e.selectionStart, e.selectionEnd);
    if (out) stringToUTF16(v, out, size * 2);
    return v.length;
  },
  page_focus__deps: ['$Page'],
  // An element not shown yet takes the focus when its window shows. Asked
  // whether it took it rather than whether it is drawn, so that no layout
  // is forced: an element that is not drawn takes no focus.
  page_focus: function(id) {
    var e = Page.focusTarget(Page.el(id));
    if (!e || document.activeElement === e) return;
    e.focus({preventScroll: true});
    if (document.activeElement !== e && !e.disabled) Page.wanted = e;
  },
  page_focusWanted__deps: ['$Page'],
  page_focusWanted: function(id) {
    var e = Page.wanted;
    if (e && Page.el(id).contains(e)) {
      Page.wanted = null;
      e.focus({preventScroll: true});
    }
  },
  page_focusWithin__deps: ['$Page'],
  page_focusWithin: function(id) {
    var e = Page.el(id);
    return e && e.contains(document.activeElement) ? 1 : 0;
  },

  // Whether the browser's window matches a media query now.
  page_media: function(query) {
    return matchMedia(UTF8ToString(query)).matches ? 1 : 0;
  },
  // A system colour as the browser paints it now, 0xRRGGBB; -1 when it
  // knows no such colour. Read from an element that the browser's forced
  // colours leave alone, so that it is the colour itself.
  page_systemColor__deps: ['$Page'],
  page_systemColor: function(name) {
    var probe = Page.colorProbe;
    if (!probe) {
      probe = Page.colorProbe = document.createElement('span');
      probe.style.cssText = 'position: absolute; width: 0; height: 0; overflow: hidden; forced-color-adjust: none';
      probe.setAttribute('aria-hidden', 'true');
      document.body.appendChild(probe);
    }
    probe.style.color = '';
    probe.style.color = UTF8ToString(name);
    if (!probe.style.color) return -1;
    var rgb = getComputedStyle(probe).color.match(/\d+(\.\d+)?/g);
    return rgb ? (Math.round(rgb[0]) << 16) | (Math.round(rgb[1]) << 8) | Math.round(rgb[2]) : -1;
  },

  // Queues an element's `type` events for the loop as `kind`: `type` is
  // a DOM event's name, or a media query whose answer changes. The detail
  // is the number of the element the event came from (the button that
  // submitted a form), or for a key, its place in `keys` twice, plus one
  // with Shift. `keys` are the keys the element takes from the browser,
  // space apart, each with "Ctrl+", "Alt+" or "Meta+" held; one that an
  // element inside took is not taken again. While a modal dialog is open,
  // what comes to an element behind it is not the user's, who cannot
  // reach it there: a script's click, say. It is dropped, as a desktop's
  // disabled window drops it.
  page_listen__deps: ['$Page'],
  page_listen: function(id, type, kind, keys) {
    var e = Page.el(id), what = UTF8ToString(type), taken = UTF8ToString(keys).split(' ');
    if (what.charAt(0) === '(') {
      matchMedia(what).addEventListener('change', function() { Page.push(kind, id, 0); });
      return;
    }
    e.addEventListener(what, function(event) {
      var modal = document.querySelector('dialog:modal');
      if (modal && !modal.contains(e)) return;
      if (what !== 'keydown') {
        Page.push(kind, id, Page.numberOf(event.submitter || event.target, e));
        return;
      }
      var at = event.defaultPrevented ? -1 : taken.indexOf((event.ctrlKey ? 'Ctrl+' : '') + (event.altKey ? 'Alt+' : '') + (event.metaKey ? 'Meta+' : '') + event.key);
      if (at < 0) return;
      event.preventDefault();
      Page.push(kind, id, at * 2 + (event.shiftKey ? 1 : 0), true);
    });
  },

  // Waits for what the user does, at most `timeout` ms (-1: no limit, 0:
  // only what the page has ready); 1 when something is queued.
  page_wait__deps: ['$Page', '$Asyncify'],
  page_wait: function(timeout) {
    // main() left at its first wait; when it returns at last, its status
    // ends the program as a return from main() would.
    if (!Page.mainWatched) {
      Page.mainWatched = true;
      Asyncify.asyncPromiseHandlers = {
        resolve: function(status) { exit(status); },
        reject: function(error) { throw error; },
      };
    }
    return Asyncify.handleSleep(function(wake) {
      if (Page.queue.length > 0) {
        wake(1);
        return;
      }
      Page.wake = wake;
      if (timeout === 0) {
        Page.yielding = true;
        Page.wakeSoon();
      } else if (timeout > 0) {
        Page.timeout = setTimeout(function() { Page.wakeUp(true); }, timeout);
      }
    });
  },
  // Lets the page draw what the program changed, and a screen reader say
  // what it was told, before the program goes on to a modal dialog, which
  // makes the rest of the page inert and takes the focus. A screen reader
  // says where the focus went at once, but a live region's words only a
  // little after it hears of them (Orca a tenth of a second later): the
  // dialog waits for the next frame, and until the last words announced
  // are Page.heardMs old. A hidden tab draws nothing: there it waits a
  // tenth of a second for the frame.
  page_settle__deps: ['$Asyncify', '$Page'],
  page_settle: function() {
    return Asyncify.handleSleep(function(wake) {
      var settled = false;
      var go = function() {
        if (!settled) {
          settled = true;
          wake(0);
        }
      };
      var heard = function() {
        setTimeout(go, Math.max(Page.announcedAt + Page.heardMs - performance.now(), 0));
      };
      requestAnimationFrame(function() { setTimeout(heard, 0); });
      setTimeout(heard, 100);
    });
  },
  // The oldest queued event into `event` (kind, element, detail); 0 when none.
  page_nextEvent__deps: ['$Page'],
  page_nextEvent: function(event) {
    var next = Page.queue.shift();
    if (!next) return 0;
    HEAP32[event >> 2] = next[0];
    HEAP32[(event >> 2) + 1] = next[1];
    HEAP32[(event >> 2) + 2] = next[2];
    return 1;
  },
  page_now: function() { return performance.now(); },
  // One tick of a timer, by its number, `delay` ms from now, queued as
  // `kind` with `detail` in place of the one asked for before; a negative
  // delay asks for none. The browser's timeout comes a little late, later
  // still once the processor has gone idle: it is set `early` ms before,
  // and the page waits out the rest itself.
  page_timeout__deps: ['$Page'],
  page_timeout: function(id, delay, early, kind, detail) {
    clearTimeout(Page.timeouts[id]);
    delete Page.timeouts[id];
    if (delay < 0) return;
    var due = performance.now() + delay;
    Page.timeouts[id] = setTimeout(function() {
      delete Page.timeouts[id];
      while (performance.now() < due);
      Page.push(kind, id, detail, true);
    }, Math.max(delay - early, 0));
  },

  page_title: function(text) { document.title = UTF16ToString(text); },
  // A picture built into the page, by name: into an <img>, with its
  // double-size copy for sharp screens, or that copy alone for a page that
  // enlarges the lesson; id 0 is the page's own icon.
  page_picture__deps: ['$Page'],
  page_picture: function(id, name, large) {
    var found = (window.IFLESSON_PICTURES || {})[UTF8ToString(name)];
    if (!found) return 0;
    if (id === 0) {
      var link = document.querySelector('link[rel=icon]') || document.head.appendChild(document.createElement('link'));
      link.rel = 'icon';
      link.href = found[found.length - 1];
      return 1;
    }
    var e = Page.elements[id], big = found[found.length - 1];
    e.src = large ? big : found[0];
    e.srcset = large ? big + ' 1x' : found[0] + ' 1x, ' + big + ' 2x';
    return 1;
  },
  page_query: function(out, size) {
    var q = location.search.replace(/^\?/, '');
    stringToUTF8(q, out, size);
    return lengthBytesUTF8(q);
  },
});
