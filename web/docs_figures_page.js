// The docs page's live figures: a slider for the place along the curve, which shows the point
// there as the weighted average of four control points, and a slider for the level of detail,
// which draws the sampled polyline over the curve with its vertex count and largest gap. Every
// number comes from the program's own curve code, compiled to WebAssembly (docs_figures.js,
// built from docs_figures.cpp); this file only draws and writes what those functions return.
"use strict";

(function () {
  const names = ["P0", "P1", "P2", "P3"];
  const slots = ["A", "B", "C", "D"];
  const colours = { polygon: "#7a7a7a", curve: "#1f9e3a", faint: "#a8d8b0",
                    pieces: "#d55e00", point: "#000000", weight: "#0072b2" };
  // The part of the x-y plane the figures show, in world units: the four points and a margin.
  const view = { left: -12, right: 12, bottom: -1.5, top: 11.5 };

  function showProblem(message) {
    for (const status of document.querySelectorAll(".live-status")) {
      status.textContent = "The live figure cannot run here: " + message +
        " The pictures above show the same idea.";
    }
  }

  // A canvas as sharp as the screen, with world coordinates mapped onto it (y up).
  function worldCanvas(canvas) {
    const ratio = window.devicePixelRatio || 1;
    const width = canvas.width, height = canvas.height;
    canvas.style.aspectRatio = width + " / " + height;
    canvas.width = width * ratio;
    canvas.height = height * ratio;
    const context = canvas.getContext("2d");
    const scale = Math.min(width / (view.right - view.left), height / (view.top - view.bottom));
    return {
      context: context,
      clear() {
        context.setTransform(ratio, 0, 0, ratio, 0, 0);
        context.clearRect(0, 0, width, height);
      },
      at(x, y) {
        return [(x - view.left) * scale, height - (y - view.bottom) * scale];
      },
    };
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

  function controlPolygon(module, canvas) {
    const points = [];
    for (let k = 0; k < 4; ++k) {
      points.push(module._controlPointCoordinate(k, 0), module._controlPointCoordinate(k, 1), 0);
    }
    strokePolyline(canvas, points, 0, 3, colours.polygon, 1.5, [6, 4]);
    return points;
  }

  const fine = 100; // the level the figures draw the curve itself at

  function setUpPoint(module) {
    const slider = document.getElementById("point-u");
    const canvas = worldCanvas(document.getElementById("point-canvas"));
    const text = document.getElementById("point-text");
    const curve = polylineOf(module, fine);
    function update() {
      const u = Number(slider.value);
      module._findPlace(u);
      const segment = module._placeSegment(), t = module._placeT();
      const point = [0, 1, 2].map((axis) => module._placeCoordinate(axis));
      canvas.clear();
      const polygon = controlPolygon(module, canvas);
      strokePolyline(canvas, curve, 0, 5 * fine, colours.faint, 2);
      strokePolyline(canvas, curve, (segment - 1) * fine, segment * fine, colours.curve, 4);
      let sum = 0;
      const terms = [];
      for (let k = 0; k < 4; ++k) {
        const index = module._placePoint(k), weight = module._placeWeight(k);
        sum += weight;
        terms.push(weight.toFixed(3) + "·" + names[index]);
        const row = document.getElementById("point-slot-" + k);
        row.querySelector(".name").textContent = names[index];
        const cell = row.querySelector(".weight");
        cell.textContent = weight.toFixed(3);
        cell.dataset.value = String(weight);
        row.querySelector(".bar").style.width = (100 * weight).toFixed(1) + "%";
      }
      for (let k = 0; k < 4; ++k) {
        disc(canvas, polygon[3 * k], polygon[3 * k + 1], 4, colours.polygon, true);
        label(canvas, polygon[3 * k], polygon[3 * k + 1], names[k], 8, -8);
      }
      // Each point the segment reads, as large as its total weight there.
      const total = [0, 0, 0, 0];
      for (let k = 0; k < 4; ++k) total[module._placePoint(k)] += module._placeWeight(k);
      for (let k = 0; k < 4; ++k) {
        if (total[k] > 0) {
          disc(canvas, polygon[3 * k], polygon[3 * k + 1], 4 + 40 * Math.sqrt(total[k]),
               colours.weight, false);
        }
      }
      disc(canvas, point[0], point[1], 6, colours.point, true);
      const sumCell = document.getElementById("point-sum");
      sumCell.textContent = sum.toFixed(3);
      sumCell.dataset.value = String(sum);
      const where = "u = " + u.toFixed(2) + ": segment " + segment + " at t = " + t.toFixed(2);
      const at = "(" + point.map((v) => v.toFixed(2)).join(", ") + ")";
      text.textContent = where + ". The point is " + terms.join(" + ") + " = " + at +
        "; the weights add up to " + sum.toFixed(3) + ".";
      slider.setAttribute("aria-valuetext", where);
      document.getElementById("point-canvas").setAttribute("aria-label",
        "The curve with segment " + segment + " drawn thicker and the point " + at +
        " on it; the points it averages are circled, as large as their weights.");
    }
    slider.addEventListener("input", update);
    update();
  }

  function setUpLevel(module) {
    const slider = document.getElementById("level-l");
    slider.max = String(Math.min(Number(slider.max), module._polylineLargestLevel()));
    const canvas = worldCanvas(document.getElementById("level-canvas"));
    const text = document.getElementById("level-text");
    const curve = polylineOf(module, fine);
    function update() {
      const level = Number(slider.value);
      const pieces = polylineOf(module, level);
      const count = module._vertexCount(level), gap = module._largestGap(level);
      canvas.clear();
      controlPolygon(module, canvas);
      strokePolyline(canvas, curve, 0, 5 * fine, colours.faint, 5);
      strokePolyline(canvas, pieces, 0, count - 1, colours.pieces, 1.5);
      for (let i = 0; i < count; ++i) {
        disc(canvas, pieces[3 * i], pieces[3 * i + 1], 2.5, colours.pieces, true);
      }
      const words = "L = " + level + ": " + count + " vertices; the largest gap between the " +
        "straight pieces and the curve is " + gap.toFixed(4) + " units.";
      text.textContent = words;
      text.dataset.vertices = String(count);
      text.dataset.gap = String(gap);
      slider.setAttribute("aria-valuetext", "L = " + level + ", " + count + " vertices");
      document.getElementById("level-canvas").setAttribute("aria-label",
        "The curve, wide and pale, with the " + count + " vertices at L = " + level +
        " joined by straight pieces over it.");
    }
    slider.addEventListener("input", update);
    update();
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
    }, (error) => showProblem("the curve code did not start (" + error + ")."));
  }

  start();
})();
