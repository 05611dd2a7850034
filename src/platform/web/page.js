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
    timers: {},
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
    // A timer ticks at start + n * interval. The browser's timeout wakes it
    // a little early and it waits out the rest on the clock, as the
    // browser's wake-ups come late by a millisecond or more. A tick the
    // browser held back, as in a hidden tab, is one tick, and the next
    // counts from it: never a burst.
    timerStart: function(id, interval, started) {
      var early = 2;
      var timer = {deadline: performance.now() + interval};
      var arm = function() {
        timer.handle = setTimeout(function() {
          var now = performance.now();
          if (now < timer.deadline - early) {
            arm();
            return;
          }
          while (now < timer.deadline) now = performance.now();
          timer.deadline = now - timer.deadline >= interval ? now + interval : timer.deadline + interval;
          arm();
          Page.push(5, id, started, true);
        }, Math.max(timer.deadline - performance.now() - early, 0));
      };
      Page.timers[id] = timer;
      arm();
    },
    timerStop: function(id) {
      var timer = Page.timers[id];
      if (timer) clearTimeout(timer.handle);
      delete Page.timers[id];
    },
    setText: function(e, t) {
      if ('value' in e && e.tagName !== 'BUTTON') e.value = t;
      else e.textContent = t;
    },
    // The controls that Tab visits, in the window's order, as the form set
    // them with data-tab; the next one that can take the focus now, round
    // to the first after the last as on the desktop. The browser's own keys
    // (F6, Ctrl+L) still leave the page.
    tabTarget: function(from, back) {
      var form = from.closest('[data-form]');
      if (!form) return null;
      var all = Array.prototype.slice.call(form.querySelectorAll('[data-tab]'));
      all.sort(function(a, b) { return a.dataset.tab - b.dataset.tab; });
      var usable = all.filter(function(e) {
        var target = Page.focusTarget(e);
        return target && !target.disabled && target.getClientRects().length > 0;
      });
      var at = -1;
      for (var i = 0; i < usable.length; ++i)
        if (usable[i].contains(document.activeElement)) at = i;
      if (usable.length === 0) return null;
      var next = at < 0 ? (back ? usable.length - 1 : 0) : (at + (back ? -1 : 1) + usable.length) % usable.length;
      return Page.focusTarget(usable[next]);
    },
    focusTarget: function(e) {
      return e.matches('[role=tablist]') ? e.querySelector('[role=tab][tabindex="0"]') : e;
    },
  },

  page_make__deps: ['$Page'],
  page_make: function(tag, parent) {
    var e = document.createElement(UTF8ToString(tag));
    Page.el(parent).appendChild(e);
    Page.elements.push(e);
    return Page.elements.length - 1;
  },
  page_remove__deps: ['$Page'],
  page_remove: function(id) {
    var e = Page.elements[id];
    if (e) {
      e.remove();
      Page.elements[id] = null;
    }
  },
  // What the program changed since it last waited: lines of element, name
  // and value, tab between, the value's tabs, line breaks and backslashes
  // escaped. A name is a style property; "." the element's look, a class;
  // "@" a rule for the looks' style sheet; "=" or "!" and a name an
  // attribute set or removed; "?" and a name a property, true when "1";
  // "#" the text; ">" the text box's end shown; "~" words for a screen
  // reader, "~fresh" new ones; "^" a timer, by its number, started with
  // its interval and count or, with no value, stopped. An element removed
  // since is skipped.
  page_styles__deps: ['$Page'],
  page_styles: function(list) {
    var lines = UTF8ToString(list).split('\n');
    var unescape = function(all, c) { return c === 't' ? '\t' : c === 'n' ? '\n' : c; };
    for (var i = 0; i < lines.length; ++i) {
      var f = lines[i].split('\t');
      if (f.length !== 3) continue;
      var name = f[1], v = f[2].indexOf('\\') < 0 ? f[2] : f[2].replace(/\\(.)/g, unescape);
      if (name === '@') {
        var sheet = Page.looks || (Page.looks = document.head.appendChild(document.createElement('style')).sheet);
        sheet.insertRule(v, sheet.cssRules.length);
        continue;
      }
      if (name === '^') {
        var w = v.split(' ');
        if (v) Page.timerStart(+f[0], +w[0], +w[1]);
        else Page.timerStop(+f[0]);
        continue;
      }
      var e = Page.el(+f[0]);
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
  // Replaces the selection as typing does, within the box's limit.
  page_type__deps: ['$Page'],
  page_type: function(id, text) {
    var e = Page.el(id), t = UTF16ToString(text);
    var room = e.maxLength >= 0 ? e.maxLength - (e.value.length - (e.selectionEnd - e.selectionStart)) : t.length;
    if (t.length === 0 && e.selectionStart === e.selectionEnd && e.selectionStart > 0)
      e.setSelectionRange(e.selectionStart - 1, e.selectionEnd);
    e.setRangeText(t.substring(0, Math.max(room, 0)), e.selectionStart, e.selectionEnd, 'end');
    e.dispatchEvent(new Event('input', {bubbles: true}));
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

  // What the user does with a control, queued for the loop:
  // 1 click, 2 arrow key (detail -1 back, 1 on), 3 page chosen (detail the
  // index), 4 dialog closed (detail 1 when by OK), 5 timer tick, 6 the
  // browser's colours or contrast setting changed.
  page_listen__deps: ['$Page'],
  page_listen: function(id, what) {
    var e = Page.el(id);
    switch (UTF8ToString(what)) {
    case 'contrast':
      // A contrast theme switched on or off, its colours changed, or the
      // browser asked for more contrast or stopped asking.
      ['(forced-colors: active)', '(prefers-contrast: more)', '(prefers-color-scheme: dark)'].forEach(function(query) {
        matchMedia(query).addEventListener('change', function() { Page.push(6, id, 0); });
      });
      break;
    case 'button':
      e.addEventListener('click', function() { Page.push(1, id, 0); });
      e.addEventListener('keydown', function(event) {
        var step = {ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1}[event.key];
        if (step && !event.altKey && !event.ctrlKey && !event.metaKey) {
          event.preventDefault();
          Page.push(2, id, step);
        }
      });
      break;
    case 'tabs':
      // The strip's tabs by click and arrow keys; Ctrl+PageUp and
      // Ctrl+PageDown from anywhere on the pages.
      var strip = e.querySelector('[role=tablist]');
      var chosen = function() {
        for (var i = 0; i < strip.children.length; ++i)
          if (strip.children[i].getAttribute('aria-selected') === 'true') return i;
        return 0;
      };
      strip.addEventListener('click', function(event) {
        var tab = event.target.closest('[role=tab]');
        if (tab) Page.push(3, id, Array.prototype.indexOf.call(strip.children, tab));
      });
      e.addEventListener('keydown', function(event) {
        var n = strip.children.length, at = chosen(), to;
        if (event.ctrlKey && !event.altKey && (event.key === 'PageUp' || event.key === 'PageDown'))
          to = at + (event.key === 'PageUp' ? -1 : 1);
        else if (strip.contains(event.target) && !event.ctrlKey && !event.altKey && !event.metaKey)
          to = {ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: n - 1}[event.key];
        if (to === undefined || n === 0) return;
        event.preventDefault();
        Page.push(3, id, (to + n) % n);
      });
      break;
    case 'form':
      e.addEventListener('keydown', function(event) {
        if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey) return;
        var next = Page.tabTarget(e, event.shiftKey);
        if (next) {
          event.preventDefault();
          next.focus();
        }
      });
      break;
    case 'dialog':
      // Every showing starts with no answer: Esc leaves the last one as it
      // was. The answer is queued as it is given, by OK, Cancel, Esc or the
      // close box, ahead of anything the user does once the page is usable
      // again; the dialog's own close event comes a task later.
      var answered = false;
      var answer = function(ok) {
        if (answered) return;
        answered = true;
        Page.push(4, id, ok ? 1 : 0);
      };
      var showModal = e.showModal.bind(e);
      e.showModal = function() {
        e.returnValue = '';
        answered = false;
        showModal();
        Page.placeAnnouncer();
      };
      e.addEventListener('submit', function(event) { answer(event.submitter && event.submitter.value === 'ok'); });
      e.addEventListener('cancel', function() { answer(false); });
      e.addEventListener('close', function() {
        Page.placeAnnouncer();
        answer(e.returnValue === 'ok');
      });
      e.addEventListener('click', function(event) {
        if (event.target.closest('.closebox')) {
          answer(false);
          e.close('cancel');
        }
      });
      break;
    }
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
