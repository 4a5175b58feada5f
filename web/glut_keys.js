// GLUT's keyboard callback, for the page build, receives the character typed
// (KeyboardEvent.key), as desktop GLUT does. Emscripten's GLUT works it out from the old keyCode
// instead, which turns a '+' typed without Shift into '=' and drops Firefox's '-'. Keys that
// type no single character (Enter, Escape, ...) are left to it.
mergeInto(LibraryManager.library, {
  glutKeyboardFunc__deps: ['$GLUT'],
  glutKeyboardFunc: function (func) {
    GLUT.keyboardFunc = func;
    var fromKeyCode = GLUT.getASCIIKey;
    if (fromKeyCode.typedKey) {
      return;
    }
    GLUT.getASCIIKey = function (event) {
      if (event.ctrlKey || event.altKey || event.metaKey) {
        return null;
      }
      var key = event.key;
      if (typeof key === 'string' && key.length === 1 && key.charCodeAt(0) < 256) {
        return key.charCodeAt(0);
      }
      return fromKeyCode(event);
    };
    GLUT.getASCIIKey.typedKey = true;
  },
});
