// The page around the viewer: the canvas it draws on, the console it may write to, and two
// buttons for people without a keyboard, which press the same keys as the keyboard does.
'use strict';

var canvas = document.getElementById('canvas');

// The fixed-function emulation announces itself on start-up; the program itself writes nothing.
var emulationNotice = /^WARNING: using emscripten GL (emulation|immediate mode emulation)/;

var Module = {
  canvas: canvas,
  print: function (text) {
    console.log(text);
  },
  printErr: function (text) {
    if (!emulationNotice.test(text)) {
      console.error(text);
    }
  },
};

function press(key) {
  window.dispatchEvent(new KeyboardEvent('keydown', {key: key, bubbles: true}));
  window.dispatchEvent(new KeyboardEvent('keyup', {key: key, bubbles: true}));
  canvas.focus();
}

document.getElementById('more').addEventListener('click', function () {
  press('+');
});
document.getElementById('fewer').addEventListener('click', function () {
  press('-');
});
canvas.focus();
