// The page around the viewer: it starts the program on the canvas, keeps the keyboard working as
// on any page, says the level the program draws at, sizes the drawing to the screen's pixels,
// gives touch screens buttons that repeat while held, draws the frame itself on a 2D canvas where
// the browser offers no WebGL, and says in the page what is wrong when the curve cannot be drawn.
'use strict';

var canvas = document.getElementById('canvas');
var statusLine = document.getElementById('status');

var problems = {
  cannotDraw: 'This browser cannot draw the curve: it offers neither WebGL, the way web pages ' +
      'draw with the graphics card, nor a canvas to draw on. Open the page in another browser.',
  // The viewer cannot start again in the same page: only a reload draws again.
  lost: 'The drawing has stopped: the browser took the graphics away from this page, as it ' +
      'does when the graphics driver restarts or too many pages draw at once. Reload the page ' +
      'to draw the curve again.',
  restored: 'The graphics are back, but the viewer has to start again to draw: reload the page.',
  stopped: function (reason) {
    return 'The viewer stopped with an error (' + reason + '). Reload the page; if that does ' +
        'not help, try another browser.';
  },
};

var running = false;
// Set where the browser offers no WebGL: the page draws each frame itself (drawWithoutWebGL).
var withoutWebGL = false;

// What went wrong, in place of the viewer (index.html's showProblem); the keys and buttons are of
// no use then.
function stop(text, offerReload) {
  running = false;
  showProblem(text, offerReload);
}

// The program's own WebGL context tells whether WebGL works here. Where it cannot be made, the
// program leaves main as Emscripten's main loop does, by throwing 'unwind', which Emscripten
// takes for a normal return, and the page draws its frames on a 2D canvas instead.
var getContext = canvas.getContext;
canvas.getContext = function (type) {
  var context = getContext.apply(canvas, arguments);
  if (!context && /webgl/.test(type)) {
    withoutWebGL = true;
    throw 'unwind';
  }
  return context;
};

// The fixed-function emulation announces itself on start-up; the program itself writes nothing,
// so anything else it writes is worth seeing.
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
  onAbort: function (what) {
    stop(problems.stopped(String(what)), true);
  },
  // After main: the window exists and GLUT's loop is waiting for events.
  postRun: [function () {
    if (withoutWebGL) {
      startWithoutWebGL();
    }
    if (!Module.ctx && !withoutWebGL) {
      return;
    }
    running = true;
    fitDrawingToCanvas();
    // The keys are the canvas's from the start, as in the desktop window; its ring shows only
    // once the keyboard brings the focus back to it (index.html). Here, not as the script is
    // read: the focus needs the page laid out, which then waits for the program's start.
    canvas.focus({focusVisible: false});
    if (Module.ctx) {
      // The slow first draw, done before the first paint (level_status.cpp).
      Module._drawUnseenFrame();
    }
    sayLevel();
  }],
};

window.addEventListener('error', function (event) {
  stop(problems.stopped(event.message), true);
});

// The level, read from the program itself after every key. A '-' at the floor changes nothing
// drawn, so it is said in words of its own, that a screen reader reads out; a second one, with
// a space that cannot be seen added or taken away, is read out again.
var saidLevel = null;

function sayLevel(event) {
  if (!running) {
    return;
  }
  var level = Module._currentLevelOfDetail();
  var vertices = Module._currentCurveVertexCount() + ' vertices';
  var text = 'Level ' + level + ': ' + vertices;
  if (level === Module._lowestLevelOfDetail()) {
    text += ", the fewest ('-' goes no lower)";
    if (saidLevel === level && event && event.key === '-') {
      text = 'Still level ' + level + ': ' + vertices + ", the fewest ('-' goes no lower)" +
          (statusLine.textContent.slice(-1) === '\u00a0' ? '' : '\u00a0');
    }
  }
  saidLevel = level;
  if (statusLine.textContent !== text) {
    statusLine.textContent = text;
  }
}

// The keyboard. Emscripten's GLUT listens on the window and blocks the default action of every
// key it hands the program, which trapped Tab and stopped Enter and Space on links and buttons.
// This listener runs before GLUT's: '+' and '-' reach the program anywhere on the page; on the
// canvas every other key does too, as in the desktop window, but Tab; elsewhere the other keys
// are left to the browser.
// With Ctrl, Alt or Meta, '+' and '-' are the browser's zoom keys, and no key is the program's.
function modified(event) {
  return event.ctrlKey || event.altKey || event.metaKey;
}

function isLevelKey(event) {
  return (event.key === '+' || event.key === '-') && !modified(event);
}

window.addEventListener('keydown', function (event) {
  if (!event.isTrusted || isLevelKey(event)) {
    return;  // the buttons' own presses, and the level keys
  }
  if (modified(event)) {
    event.stopImmediatePropagation();
    return;
  }
  if (running && document.activeElement === canvas && event.key !== 'Tab') {
    return;
  }
  event.stopImmediatePropagation();
}, true);
// Without WebGL, GLUT hands the program no keys: the page hands it those that the listener
// above leaves to GLUT, by the character typed, and draws the frame again after each.
window.addEventListener('keydown', function (event) {
  if (!withoutWebGL || !running) {
    return;
  }
  var key = event.key;
  if (typeof key === 'string' && key.length === 1 && key.charCodeAt(0) < 256) {
    Module._typeKey(key.charCodeAt(0));
  }
  if (event.isTrusted) {
    event.preventDefault();  // as GLUT does with the keys it takes
  }
  drawWithoutWebGL();
}, true);
// A key's own keydown reaches this after the program's (GLUT listens in the capture phase); a
// button's reaches it first, at the window itself, so press() says the level after it.
window.addEventListener('keydown', function (event) {
  if (event.isTrusted) {
    sayLevel(event);
  }
});

// GLUT turns touches on the canvas into mouse events, in listeners the browser makes passive, so
// each touch logged an error. The program takes no mouse input: its touches stay the browser's.
['touchstart', 'touchmove', 'touchend'].forEach(function (type) {
  window.addEventListener(type, function (event) {
    if (event.target === canvas) {
      event.stopImmediatePropagation();
    }
  }, {capture: true, passive: true});
});

// The buttons press the same keys as the keyboard does, and repeat while held, as a held key does.
var repeatDelay = 400;  // ms, as a keyboard's usual auto-repeat
var repeatInterval = 60;

function press(key) {
  if (!running) {
    return;
  }
  var down = new KeyboardEvent('keydown', {key: key, bubbles: true});
  window.dispatchEvent(down);
  window.dispatchEvent(new KeyboardEvent('keyup', {key: key, bubbles: true}));
  sayLevel(down);
}

function repeatWhileHeld(button, key) {
  var delay = null;
  var repeat = null;
  function stopRepeat() {
    clearTimeout(delay);
    clearInterval(repeat);
    delay = repeat = null;
  }
  button.addEventListener('pointerdown', function (event) {
    if (event.button !== 0) {
      return;
    }
    stopRepeat();
    // A touch keeps its pointer on the button it began on, even once the finger has slid off:
    // let go of it, so that the button hears that the finger left.
    if (button.hasPointerCapture && button.hasPointerCapture(event.pointerId)) {
      button.releasePointerCapture(event.pointerId);
    }
    press(key);
    delay = setTimeout(function () {
      repeat = setInterval(press, repeatInterval, key);
    }, repeatDelay);
  });
  ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (type) {
    button.addEventListener(type, stopRepeat);
  });
  // A click from the keyboard (Enter, Space) or a screen reader comes without a pointer press.
  button.addEventListener('click', function (event) {
    if (event.detail === 0) {
      press(key);
    }
  });
  button.addEventListener('contextmenu', function (event) {
    event.preventDefault();  // a long touch repeats; it opens no menu
  });
}
repeatWhileHeld(document.getElementById('more'), '+');
repeatWhileHeld(document.getElementById('fewer'), '-');

// The drawing buffer follows the canvas's size on screen, with one pixel for each block of n by n
// device pixels, n the pixel ratio rounded up to a whole number, and the program's own reshape
// runs at that size. So its 1-pixel lines and 3-pixel points are at least 1 and 3 CSS pixels
// wide, as on a desktop screen, and each of its pixels, shown unsmoothed (index.html), covers
// whole device pixels: the drawing stays sharp. The size on screen, the pixel ratio and the
// buffer change in events that come in any order, and some come alone: a new pixel ratio
// without a window resize, a resize that newer Emscripten GLUTs answer by setting the buffer to
// the CSS size, maybe after the page's fit. So each of them fits the buffer again, from the size
// on screen as it is then, and the fit is undone by none of them.

// The browser's own count of the canvas's device pixels, from the last resize observation. It is
// exact where the ratio is fractional, but Chromium has handed one over that was counted at the
// previous pixel ratio, after the page had fitted the buffer, and sent none after it: a count
// that disagrees with the ratio is not used.
var counted = null;

function drawingSize() {
  var rect = canvas.getBoundingClientRect();
  var ratio = window.devicePixelRatio || 1;
  var size = [rect.width * ratio, rect.height * ratio];
  if (counted && Math.abs(counted[0] - size[0]) <= 1 && Math.abs(counted[1] - size[1]) <= 1) {
    size = counted;
  }
  var block = Math.max(1, Math.ceil(ratio - 1e-6));
  return size.map(function (devicePixels) {
    return Math.round(devicePixels / block);
  });
}

function fitDrawingToCanvas() {
  if (!running) {
    return;
  }
  var size = drawingSize();
  if (size[0] > 0 && size[1] > 0 && (size[0] !== canvas.width || size[1] !== canvas.height)) {
    if (withoutWebGL) {
      canvas.width = size[0];
      canvas.height = size[1];
      drawWithoutWebGL();
    } else {
      Module._resizeWindow(size[0], size[1]);
    }
  }
}

if (window.ResizeObserver) {
  // Watching the size in device pixels also hears of zoom and of a move to a sharper screen.
  var observer = new ResizeObserver(function (entries) {
    var box = entries[entries.length - 1].devicePixelContentBoxSize;
    if (box) {
      counted = [box[0].inlineSize, box[0].blockSize];
    }
    fitDrawingToCanvas();
  });
  try {
    observer.observe(canvas, {box: 'device-pixel-content-box'});
  } catch (error) {
    observer.observe(canvas);
  }
}
// A new pixel ratio (zoom, another screen) need not resize anything the page can observe.
function fitOnNextPixelRatio() {
  var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
  function changed() {
    query.removeEventListener('change', changed);
    fitOnNextPixelRatio();
    fitDrawingToCanvas();
  }
  query.addEventListener('change', changed);
}
if (window.matchMedia) {
  fitOnNextPixelRatio();
}
window.addEventListener('resize', function () {
  fitDrawingToCanvas();
  requestAnimationFrame(fitDrawingToCanvas);
});
// Whoever sets the buffer's size, and whenever: GLUT after a resize, or anything else.
new MutationObserver(fitDrawingToCanvas).observe(canvas,
    {attributes: true, attributeFilter: ['width', 'height']});

// The frame without WebGL, on a 2D canvas: the program hands over its pieces (canvas_frame.cpp),
// each a line strip or points with its colour, and their vertices in window coordinates; the
// page rasterises them as OpenGL does, without smoothing, so that each pixel lies within one of
// the WebGL frame's: a line one pixel wide by the diamond-exit rule (below); a point, a square of
// its size around the pixel it falls in. Later pieces cover earlier ones, as in the WebGL frame.
var context2d = null;
var pieces = [];
Module.onFramePiece = function (points, red, green, blue, size) {
  var rgb = [red, green, blue].map(function (channel) {
    return Math.round(channel * 255);
  });
  pieces.push({points: points, size: size, vertices: [],
    rgba: (255 << 24 | rgb[2] << 16 | rgb[1] << 8 | rgb[0]) >>> 0});  // bytes R, G, B, A
};
Module.onFrameVertex = function (x, y) {
  pieces[pieces.length - 1].vertices.push(x, y);
};

function startWithoutWebGL() {
  context2d = getContext.call(canvas, '2d', {alpha: false});
  if (!context2d) {
    withoutWebGL = false;
    stop(problems.cannotDraw, false);
    return;
  }
  document.getElementById('without-webgl').hidden = false;
  drawWithoutWebGL();
}

function drawWithoutWebGL() {
  var width = canvas.width;
  var height = canvas.height;
  pieces = [];
  Module._frameWithoutWebGL(width, height);
  var image = context2d.createImageData(width, height);
  var pixels = new Uint32Array(image.data.buffer);
  pixels.fill(0xff000000);  // black

  function plot(x, y, rgba) {
    if (x >= 0 && x < width && y >= 0 && y < height) {
      pixels[(height - 1 - y) * width + x] = rgba;  // OpenGL counts rows from the bottom
    }
  }
  // OpenGL's diamond-exit rule: a line draws each pixel whose diamond (the points less than
  // half a pixel from its centre, in x and y together) it leaves; one that ends inside a
  // diamond leaves that pixel to the next line of the strip.
  function inDiamond(x, y, centreX, centreY) {
    return Math.abs(x - centreX) + Math.abs(y - centreY) < 0.5;
  }
  function meetsDiamond(x0, y0, x1, y1, centreX, centreY) {
    var enter = 0;
    var leave = 1;
    // The part of the line inside each of the diamond's four sides, a * x + b * y <= 1/2.
    for (var side = 0; side < 4; ++side) {
      var a = side < 2 ? 1 : -1;
      var b = side % 2 ? -1 : 1;
      var towards = a * (x1 - x0) + b * (y1 - y0);
      var room = 0.5 - (a * (x0 - centreX) + b * (y0 - centreY));
      if (towards === 0) {
        if (room < 0) {
          return false;
        }
      } else if (towards > 0) {
        leave = Math.min(leave, room / towards);
      } else {
        enter = Math.max(enter, room / towards);
      }
    }
    return enter < leave;
  }
  function line(x0, y0, x1, y1, rgba) {
    // Along its longer axis a line meets one diamond in each column (or row): the pixel there
    // that the whole line passes through at the column's centre.
    var alongX = Math.abs(x1 - x0) >= Math.abs(y1 - y0);
    var from = alongX ? x0 : y0;
    var to = alongX ? x1 : y1;
    if (from === to) {
      return;
    }
    var slope = alongX ? (y1 - y0) / (x1 - x0) : (x1 - x0) / (y1 - y0);
    var last = Math.floor(Math.max(from, to)) + 1;
    for (var i = Math.floor(Math.min(from, to)) - 1; i <= last; ++i) {
      var across = Math.floor((alongX ? y0 : x0) + (i + 0.5 - from) * slope);
      var x = alongX ? i : across;
      var y = alongX ? across : i;
      if (meetsDiamond(x0, y0, x1, y1, x + 0.5, y + 0.5) &&
          !inDiamond(x1, y1, x + 0.5, y + 0.5)) {
        plot(x, y, rgba);
      }
    }
  }
  function point(x, y, size, rgba) {
    var half = Math.floor((size - 1) / 2);
    var left = Math.floor(x) - half;
    var bottom = Math.floor(y) - half;
    for (var row = 0; row < size; ++row) {
      for (var column = 0; column < size; ++column) {
        plot(left + column, bottom + row, rgba);
      }
    }
  }
  pieces.forEach(function (piece) {
    var v = piece.vertices;
    for (var i = 0; i < v.length; i += 2) {
      if (piece.points) {
        point(v[i], v[i + 1], piece.size, piece.rgba);
      } else if (i > 0) {
        line(v[i - 2], v[i - 1], v[i], v[i + 1], piece.rgba);
      }
    }
  });
  context2d.putImageData(image, 0, 0);
}

var fullscreen = document.getElementById('fullscreen');
if (document.fullscreenEnabled && canvas.requestFullscreen) {
  fullscreen.hidden = false;
  fullscreen.addEventListener('click', function () {
    canvas.requestFullscreen().then(function () {
      canvas.focus();
    }, function () {});
  });
}

canvas.addEventListener('webglcontextlost', function (event) {
  event.preventDefault();  // asks the browser to give the context back
  stop(problems.lost, true);
});
canvas.addEventListener('webglcontextrestored', function () {
  stop(problems.restored, true);
});

statusLine.textContent = 'The viewer is starting.';
