// The docs page's live figures: a slider for the place along the curve, which shows the point
// there as the weighted average of four control points, over points the reader can move (by
// mouse, finger or arrow keys), with the ends reached three ways; and a slider for the level of
// detail, which draws the sampled polyline over the curve with its vertex count and largest gap.
// Every number comes from the program's own curve code, compiled to WebAssembly (docs_figures.js,
// built from docs_figures.cpp); this file only draws and writes what those functions return.
"use strict";

(function () {
  const names = ["P0", "P1", "P2", "P3"];
  const slots = ["A", "B", "C", "D"];
  // The chords, the textbook's curve and the one with nothing repeated in the colours the
  // static pictures give them; moved segments pink, which no static picture uses.
  const colours = { polygon: "#7a7a7a", curve: "#1f9e3a", faint: "#a8d8b0", moved: "#cc79a7",
                    chords: "#0072b2", textbook: "#d55e00", plain: "#0072b2", point: "#000000",
                    weight: "#0072b2", hull: "#ececec" };
  // The part of the x-y plane the figures show, in world units: the four points and a margin.
  const view = { left: -12, right: 12, bottom: -1.5, top: 11.5 };

  function showProblem(message) {
    for (const figure of document.querySelectorAll(".live")) figure.hidden = true;
    for (const status of document.querySelectorAll(".live-status")) {
      status.textContent = "The live figure cannot run here: " + message +
        " The pictures above show the same idea.";
    }
  }

  // A canvas as sharp as the screen: its buffer is its CSS size times devicePixelRatio, refitted
  // whenever either changes, and then `draw` is called again. World coordinates map onto it with
  // y up; sizes given to the drawing functions are in CSS pixels.
  function worldCanvas(canvas, draw) {
    canvas.style.aspectRatio = canvas.width + " / " + canvas.height;
    const fitted = { context: canvas.getContext("2d"), width: 1, height: 1, ratio: 1, scale: 1 };
    fitted.clear = function () {
      const c = fitted.context;
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.clearRect(0, 0, canvas.width, canvas.height);
      c.setTransform(fitted.ratio, 0, 0, fitted.ratio, 0, 0);
    };
    fitted.at = (x, y) => [(x - view.left) * fitted.scale,
                           fitted.height - (y - view.bottom) * fitted.scale];
    fitted.world = (px, py) => [px / fitted.scale + view.left,
                                (fitted.height - py) / fitted.scale + view.bottom];
    function fit() {
      const box = canvas.getBoundingClientRect();
      if (box.width === 0) return;  // not laid out (hidden): fitted when it is
      watch();
      fitted.ratio = window.devicePixelRatio || 1;
      fitted.width = box.width;
      fitted.height = box.height;
      fitted.scale = Math.min(box.width / (view.right - view.left),
                              box.height / (view.top - view.bottom));
      const width = Math.round(box.width * fitted.ratio);
      const height = Math.round(box.height * fitted.ratio);
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      draw();
    }
    // A new size and its new ratio can reach the page frames apart (Chromium hands the ratio
    // over a frame or more after the size, and then tells no listener), and a quick series of
    // changes is reported once: so after each report the box and the ratio are read again on
    // every frame until they have held for `settled` frames.
    const settled = 30;
    let calm = -1; // frames the box and the ratio have held; -1 when no longer watched
    function check() {
      const box = canvas.getBoundingClientRect();
      if (box.width > 0 && (box.width !== fitted.width || box.height !== fitted.height ||
                            (window.devicePixelRatio || 1) !== fitted.ratio)) {
        fit();
        calm = 0;
      }
      if (++calm < settled) window.requestAnimationFrame(check); else calm = -1;
    }
    function changed() {
      fit();
      if (calm === -1) window.requestAnimationFrame(check);
      calm = 0;
    }
    // The device-pixel box changes with the ratio too, where the browser reports it.
    const observer = new ResizeObserver(changed);
    try {
      observer.observe(canvas, { box: "device-pixel-content-box" });
    } catch (error) {
      observer.observe(canvas);
    }
    window.addEventListener("resize", changed);
    // A change of ratio alone (a zoom, a window moved to another screen) may leave the CSS size:
    // watched at the ratio last fitted, whichever report brought it.
    let query = null;
    function watch() {
      const ratio = window.devicePixelRatio || 1;
      if (query && query.ratio === ratio) return;
      if (query) query.removeEventListener("change", changed);
      query = window.matchMedia("(resolution: " + ratio + "dppx)");
      query.ratio = ratio;
      query.addEventListener("change", changed);
    }
    fitted.fit = changed;
    return fitted;
  }

  // A number at `digits` places, never "-0.00": a value that rounds to zero is shown as zero.
  function decimals(value, digits) {
    const text = value.toFixed(digits);
    return Number(text) === 0 ? (0).toFixed(digits) : text;
  }

  function polylineOf(module, level) {
    const address = module._samplePolyline(level) / 4;
    const count = module._vertexCount(level);
    return module.HEAPF32.slice(address, address + 3 * count);
  }

  function strokePolyline(canvas, xyz, first, last, colour, width, dash) {
    const c = canvas.context;
    c.beginPath();
    for (let i = first; i <= last; ++i) {
      const [x, y] = canvas.at(xyz[3 * i], xyz[3 * i + 1]);
      if (i === first) c.moveTo(x, y); else c.lineTo(x, y);
    }
    c.strokeStyle = colour;
    c.lineWidth = width;
    c.setLineDash(dash || []);
    c.stroke();
    c.setLineDash([]);
  }

  function disc(canvas, x, y, radius, colour, filled) {
    const c = canvas.context;
    const [px, py] = canvas.at(x, y);
    c.beginPath();
    c.arc(px, py, radius, 0, 2 * Math.PI);
    if (filled) { c.fillStyle = colour; c.fill(); } else { c.strokeStyle = colour; c.stroke(); }
  }

  function label(canvas, x, y, text, dx, dy) {
    const c = canvas.context;
    const [px, py] = canvas.at(x, y);
    c.fillStyle = "#000";
    c.font = "14px sans-serif";
    c.fillText(text, px + dx, py + dy);
  }

  // The convex hull of the points in the x-y plane (gift wrapping; four points at most), shaded:
  // the curve, a weighted average of them everywhere, never leaves it.
  function shadeHull(canvas, xyz) {
    const points = [];
    for (let i = 0; i < xyz.length; i += 3) points.push([xyz[i], xyz[i + 1]]);
    const cross = (o, a, b) => (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    let start = 0;
    points.forEach((p, i) => { if (p[0] < points[start][0]) start = i; });
    const hull = [];
    let current = start;
    do {
      hull.push(points[current]);
      let next = (current + 1) % points.length;
      points.forEach((p, i) => { if (cross(points[current], points[next], p) < 0) next = i; });
      current = next;
    } while (current !== start && hull.length <= points.length);
    const c = canvas.context;
    c.beginPath();
    hull.forEach((p, i) => {
      const [x, y] = canvas.at(p[0], p[1]);
      if (i === 0) c.moveTo(x, y); else c.lineTo(x, y);
    });
    c.closePath();
    c.fillStyle = colours.hull;
    c.fill();
  }

  function controlPolygon(module, canvas, coordinate) {
    const points = [];
    for (let k = 0; k < 4; ++k) points.push(coordinate(k, 0), coordinate(k, 1), 0);
    strokePolyline(canvas, points, 0, 3, colours.polygon, 1.5, [6, 4]);
    return points;
  }

  const fine = 100; // the level the figures draw the curve itself at
  const step = 0.5; // how far an arrow key moves a point, in world units (Shift: four times)
  const clampingStyles = [[], [9, 5], [10, 4, 2, 4]];
  // How the figure names each clamping's curve, for a screen reader.
  const clampingCurves = ["", "The textbook's curve, its end knots repeated,",
                          "The curve with nothing repeated at its ends,"];
  const clampingColours = [colours.curve, colours.textbook, colours.plain];

  function figureCurve(module, clamping) {
    const count = module._sampleFigure(fine, clamping);
    const address = module._figureVertices() / 4;
    return module.HEAPF32.slice(address, address + 3 * count);
  }

  function setUpPoint(module) {
    const slider = document.getElementById("point-u");
    const element = document.getElementById("point-canvas");
    const text = document.getElementById("point-text");
    const moved = document.getElementById("point-moved");
    const handles = [0, 1, 2, 3].map((k) => document.getElementById("point-handle-" + k));
    const switches = [...document.querySelectorAll("input[name=point-clamping]")];
    const weights = document.querySelector("#live-point .weights");
    const fixed = polylineOf(module, fine);
    const coordinate = (k, axis) => module._figurePointCoordinate(k, axis);
    let canvas = null;

    // Which of this curve's five segments no longer lie where the viewer's do.
    function changedSegments(curve) {
      const changed = [];
      for (let s = 0; s < 5; ++s) {
        for (let i = 3 * s * fine; i < 3 * ((s + 1) * fine + 1); ++i) {
          if (curve[i] !== fixed[i]) { changed.push(s + 1); break; }
        }
      }
      return changed;
    }

    function draw() {
      if (!canvas) return;
      const u = Number(slider.value);
      const clamping = switches.findIndex((s) => s.checked);
      module._findPlace(u);
      const segment = module._placeSegment(), t = module._placeT();
      const point = [0, 1, 2].map((axis) => module._figurePlaceCoordinate(axis));
      const curves = [0, 1, 2].map((c) => figureCurve(module, c));
      const curve = curves[0];
      const changed = changedSegments(curve);
      canvas.clear();
      shadeHull(canvas, [0, 1, 2, 3].flatMap((k) => [coordinate(k, 0), coordinate(k, 1), 0]));
      const polygon = controlPolygon(module, canvas, coordinate);
      // The other two clampings thin, in their own dashes, over the same points.
      for (let c = 0; c < 3; ++c) {
        if (c !== clamping) {
          strokePolyline(canvas, curves[c], 0, curves[c].length / 3 - 1, clampingColours[c], 1,
                         clampingStyles[c]);
        }
      }
      if (clamping === 0) {
        for (let s = 1; s <= 5; ++s) {
          const first = (s - 1) * fine, last = s * fine;
          if (changed.includes(s)) {
            strokePolyline(canvas, fixed, first, last, colours.faint, 2, [3, 3]);
            strokePolyline(canvas, curve, first, last, colours.moved, 2.5);
          } else {
            strokePolyline(canvas, curve, first, last, colours.faint, 2.5);
          }
        }
        strokePolyline(canvas, curve, (segment - 1) * fine, segment * fine, colours.curve, 4);
      } else {
        strokePolyline(canvas, curves[clamping], 0, fine, clampingColours[clamping], 4,
                       clampingStyles[clamping]);
      }
      let sum = 0, shownSum = 0;
      const terms = [];
      for (let k = 0; k < 4; ++k) {
        const index = module._placePoint(k), weight = module._placeWeight(k);
        sum += weight;
        shownSum += Number(decimals(weight, 3));
        terms.push(decimals(weight, 3) + "·" + names[index]);
        const row = document.getElementById("point-slot-" + k);
        row.querySelector(".name").textContent = names[index];
        const cell = row.querySelector(".weight");
        cell.textContent = decimals(weight, 3);
        cell.dataset.value = String(weight);
        row.querySelector(".bar").style.width = (100 * weight).toFixed(1) + "%";
      }
      for (let k = 0; k < 4; ++k) {
        disc(canvas, polygon[3 * k], polygon[3 * k + 1], 4, colours.polygon, true);
        label(canvas, polygon[3 * k], polygon[3 * k + 1], names[k], 8, -8);
        const [x, y] = canvas.at(polygon[3 * k], polygon[3 * k + 1]);
        handles[k].style.left = (100 * x / canvas.width).toFixed(3) + "%";
        handles[k].style.top = (100 * y / canvas.height).toFixed(3) + "%";
        handles[k].setAttribute("aria-label", names[k] + " at (" +
          decimals(polygon[3 * k], 1) + ", " + decimals(polygon[3 * k + 1], 1) +
          "); the arrow keys move it");
      }
      if (clamping === 0) {
        // Each point the segment reads, as large as its total weight there.
        const total = [0, 0, 0, 0];
        for (let k = 0; k < 4; ++k) total[module._placePoint(k)] += module._placeWeight(k);
        for (let k = 0; k < 4; ++k) {
          if (total[k] > 0) {
            // As wide as 1.25 world units at the full weight, whatever the screen.
            disc(canvas, polygon[3 * k], polygon[3 * k + 1],
                 4 + 1.25 * canvas.scale * Math.sqrt(total[k]), colours.weight, false);
          }
        }
        disc(canvas, point[0], point[1], 6, colours.point, true);
      }
      const sumCell = document.getElementById("point-sum");
      sumCell.textContent = decimals(sum, 3);
      sumCell.dataset.value = String(sum);
      const where = "u = " + decimals(u, 2) + ": segment " + segment + " at t = " +
        decimals(t, 2);
      const at = "(" + point.map((v) => decimals(v, 2)).join(", ") + ")";
      // The weights as shown, each rounded, may add up to a little more or less than theirs.
      const rounded = decimals(shownSum, 3) === decimals(sum, 3) ? ""
        : " (each rounded to three places, these four add up to " + decimals(shownSum, 3) + ")";
      // The slider, the point and the weights are this program's curve's: with another
      // clamping chosen they wait, and say so, rather than describe a curve not drawn thick.
      slider.disabled = clamping !== 0;
      weights.hidden = clamping !== 0;
      text.textContent = clamping === 0
        ? where + ". The point is " + terms.join(" + ") + " = " + at +
          "; the weights add up to " + decimals(sum, 3) + rounded + "."
        : "The slider, its point and the weights belong to this program's curve (end points " +
          "repeated, drawn thin in green): choose it again to move along it.";
      slider.setAttribute("aria-valuetext", where);
      element.setAttribute("aria-label", clamping === 0
        ? "The curve with segment " + segment + " drawn thicker and the point " + at +
          " on it; the points it averages are circled, as large as their weights." +
          (changed.length ? " Segments " + changed.join(", ") + " have moved." : "")
        : clampingCurves[clamping] + " drawn thick over the same points.");
      // What the tests read: what was drawn, from the module's own numbers.
      element.drawn = {
        curves: curves.map((c) => Array.from(c)), changed: changed, point: point,
        points: [0, 1, 2, 3].flatMap((k) => [0, 1, 2].map((axis) => coordinate(k, axis))),
      };
    }

    function move(k, x, y) {
      x = Math.min(Math.max(x, view.left), view.right);
      y = Math.min(Math.max(y, view.bottom), view.top);
      module._moveFigurePoint(k, x, y);
      draw();
      const changed = element.drawn.changed;
      moved.textContent = names[k] + " at (" + decimals(x, 1) + ", " + decimals(y, 1) + "); " +
        (changed.length ? "segments " + changed.join(", ") + " moved." : "the curve is back.");
    }

    handles.forEach((handle, k) => {
      handle.addEventListener("keydown", (event) => {
        const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1],
                         ArrowDown: [0, -1] };
        const d = arrows[event.key];
        if (!d || event.altKey || event.ctrlKey || event.metaKey) return;
        event.preventDefault();
        const by = event.shiftKey ? 4 * step : step;
        move(k, coordinate(k, 0) + by * d[0], coordinate(k, 1) + by * d[1]);
      });
      handle.addEventListener("pointerdown", (event) => {
        handle.setPointerCapture(event.pointerId);
        handle.focus();
        event.preventDefault();
      });
      handle.addEventListener("pointermove", (event) => {
        if (!handle.hasPointerCapture(event.pointerId)) return;
        const box = element.getBoundingClientRect();
        const [x, y] = canvas.world(event.clientX - box.left, event.clientY - box.top);
        move(k, x, y);
      });
    });
    document.getElementById("point-reset").addEventListener("click", () => {
      module._resetFigurePoints();
      draw();
      moved.textContent = "The points are back where the viewer has them.";
    });
    for (const s of switches) s.addEventListener("change", draw);
    slider.addEventListener("input", draw);
    canvas = worldCanvas(element, draw);
    canvas.fit();
  }

  function setUpLevel(module) {
    const slider = document.getElementById("level-l");
    slider.max = String(Math.min(Number(slider.max), module._polylineLargestLevel()));
    const text = document.getElementById("level-text");
    const curve = polylineOf(module, fine);
    let canvas = null;
    function update() {
      if (!canvas) return;
      const level = Number(slider.value);
      const pieces = polylineOf(module, level);
      const count = module._vertexCount(level), gap = module._largestGap(level);
      canvas.clear();
      controlPolygon(module, canvas, (k, axis) => module._controlPointCoordinate(k, axis));
      strokePolyline(canvas, curve, 0, 5 * fine, colours.faint, 5);
      strokePolyline(canvas, pieces, 0, count - 1, colours.chords, 1.5);
      for (let i = 0; i < count; ++i) {
        disc(canvas, pieces[3 * i], pieces[3 * i + 1], 2.5, colours.chords, true);
      }
      const words = "L = " + level + ": " + count + " vertices; the largest gap between the " +
        "straight pieces and the curve is " + decimals(gap, 4) + " units.";
      text.textContent = words;
      text.dataset.vertices = String(count);
      text.dataset.gap = String(gap);
      slider.setAttribute("aria-valuetext", "L = " + level + ", " + count + " vertices");
      document.getElementById("level-canvas").setAttribute("aria-label",
        "The curve, wide and pale, with the " + count + " vertices at L = " + level +
        " joined by straight pieces over it.");
    }
    slider.addEventListener("input", update);
    canvas = worldCanvas(document.getElementById("level-canvas"), update);
    canvas.fit();
  }

  function start() {
    if (typeof WebAssembly !== "object") {
      showProblem("this browser runs no WebAssembly.");
      return;
    }
    if (typeof DocsFigures !== "function") {
      showProblem("docs_figures.js did not load.");
      return;
    }
    DocsFigures().then((module) => {
      for (const figure of document.querySelectorAll(".live")) figure.hidden = false;
      for (const status of document.querySelectorAll(".live-status")) status.textContent = "";
      setUpPoint(module);
      setUpLevel(module);
    }).catch((error) => showProblem(
      "the curve code stopped (" + ((error && error.message) || error) + ")."));
  }

  start();
})();
