// What a test page types into a text box, beside page.js: only the test
// pages and the benchmark pages link it, never the lesson's page.

mergeInto(LibraryManager.library, {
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
});
