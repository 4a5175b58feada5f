// The docs page's lab: the reader's own points (added, removed, dragged), the degree, the knots
// (presets, or each moved as a handle), de Boor's construction round by round at u, the
// weights' plot, the state kept in the page's address, and the points as rows of the program's
// table. Every number of the curve comes from curve/'s general evaluator in the WebAssembly
// module docs_lab.js (built from docs_lab.cpp); this file only draws and writes what it returns.
"use strict";

(function () {
  const root = document.getElementById("live-lab");
  if (!root || root.dataset.started) return;
  root.dataset.started = "1";
  const status = document.getElementById("lab-status");

  // The part of the x-y plane the lab shows, in world units; points stay inside it. This box,
  // widened to the program's points wherever they reach past it (fitView), as the point
  // figure's is: else a point of the table would be drawn off the canvas, and an address that
  // holds it refused.
  const view = { left: -12, right: 12, bottom: -1.5, top: 11.5 };
  const presets = ["end points repeated (this program's)", "knots repeated (the textbook's)",
                   "uniform, nothing repeated", "closed (periodic)"];
  // One colour per round of de Boor's construction (round 0: the points the span reads).
  const roundColours = ["#7a7a7a", "#0072b2", "#d55e00", "#009e73", "#cc79a7", "#e69f00"];
  const roundNames = ["grey", "blue", "orange", "green", "pink", "yellow"];
  const pointColours = ["#0072b2", "#d55e00", "#009e73", "#cc79a7", "#e69f00", "#56b4e9",
                        "#000000", "#7a7a7a"];
  const fine = 40; // the level the lab draws its curve at, per segment
  const step = 0.5; // an arrow key moves a point this far (Shift: four times)
  const knotStep = 0.1; // ... and a knot this far (Shift: five times)
  const largestAddress = 2000; // characters; a longer address is refused unread
  const defaultLevel = 20;

  // What the lab is for, here and not in the page: a reader without scripts has no lab.
  const html = `
<p>Add and remove points, choose the degree, move the knots, and step through de Boor's
construction: each round puts a point between each two neighbours, until one is left, the
curve's point. The address keeps the lab, to share or bookmark; "Show as C++" gives the points
as rows of the program's table.</p>
<div class="lab-stage"><canvas id="lab-canvas" width="640" height="350" role="img"
  aria-label="The lab's curve"></canvas><div id="lab-handles"></div></div>
<p id="lab-counts" aria-live="polite"></p>
<p id="lab-said" class="lab-said" role="status" aria-live="polite"></p>
<div class="lab-row">
<button type="button" id="lab-add-end">Add a point after the last</button>
<button type="button" id="lab-add-between">Add a point after the selected one</button>
<button type="button" id="lab-remove">Remove the selected point</button>
</div>
<div class="lab-row">
<label for="lab-degree">Degree</label>
<select id="lab-degree"></select>
<label for="lab-preset">Knots</label>
<select id="lab-preset"></select>
</div>
<canvas id="lab-weights" width="640" height="160" role="img"
  aria-label="The weights' plot"></canvas>
<div class="lab-knots" id="lab-knot-line" role="group"
  aria-label="The knot vector: each knot a handle; arrow keys move the focused one"></div>
<p id="lab-knot-text"></p>
<label for="lab-u">The place along the curve, <span id="lab-u-value">u</span></label>
<input type="range" id="lab-u" min="0" max="1" step="0.01" aria-describedby="lab-weights-text">
<p id="lab-weights-text"></p>
<div class="lab-row">
<button type="button" id="lab-step">Next round of de Boor's construction</button>
<button type="button" id="lab-all">Show all rounds</button>
</div>
<p id="lab-de-boor" aria-live="polite"></p>
<label for="lab-level">The level of detail, <span id="lab-level-value">L</span> (how many
vertices the program would draw for these points: the count above)</label>
<input type="range" id="lab-level" min="2" max="100" step="1" value="20">
<div class="lab-row">
<button type="button" id="lab-cpp" aria-expanded="false" aria-controls="lab-cpp-box">Show as
C++</button>
<button type="button" id="lab-default">Back to the program's curve</button>
</div>
<div id="lab-cpp-box" hidden>
<pre id="lab-cpp-rows" tabindex="0" aria-label="The points as rows of the points' table"></pre>
<button type="button" id="lab-copy">Copy the rows</button>
<p id="lab-cpp-next"></p>
</div>`;

  function start(module) {
    root.innerHTML = html;
    root.hidden = false;
    status.textContent = "";
    const $ = (id) => document.getElementById(id);
    const canvasElement = $("lab-canvas"), weightsElement = $("lab-weights");
    const degreeSelect = $("lab-degree"), presetSelect = $("lab-preset");
    const slider = $("lab-u"), levelSlider = $("lab-level");
    const said = $("lab-said");
    for (let d = 1; d <= module._labLargestDegree(); ++d) {
      degreeSelect.add(new Option(d === 1 ? "1 (the control polygon)" : String(d), String(d)));
    }
    presets.forEach((name, i) => presetSelect.add(new Option(name, String(i))));
    presetSelect.add(new Option("moved by hand", "moved"));
    presetSelect.options[4].disabled = true;

    let selected = 0; // the point the buttons act on: the last one focused
    let placeU = true; // whether rebuild puts u at its default place, near the middle
    let rounds = 0; // how many rounds of de Boor's construction are drawn
    let handles = [], knotHandles = [];
    const message = (m) => module.UTF8ToString(module._labErrorMessage(m));
    const count = () => module._labPointCount();
    const name = (k) => "P" + k;
    const xy = (k) => [module._labPointCoordinate(k, 0), module._labPointCoordinate(k, 1)];
    const round2 = (v) => Math.round(v * 100) / 100;
    const round3 = (v) => Math.round(v * 1000) / 1000;
    const shown = (v, digits) => {
      const s = v.toFixed(digits);
      return Number(s) === 0 ? (0).toFixed(digits) : s; // never "-0.00"
    };

    function fitView() {
      module._labReset(); // the program's own points
      for (let k = 0; k < count(); ++k) {
        const [x, y] = xy(k);
        view.left = Math.min(view.left, x - 2);
        view.right = Math.max(view.right, x + 2);
        view.bottom = Math.min(view.bottom, y - 1.5);
        view.top = Math.max(view.top, y + 1.5);
      }
    }
    fitView();

    function fitCanvas(element, height) {
      const box = element.getBoundingClientRect();
      const ratio = window.devicePixelRatio || 1;
      const width = Math.max(1, Math.round(box.width * ratio));
      const rows = Math.max(1, Math.round(box.width * height / 640 * ratio));
      if (element.width !== width || element.height !== rows) {
        element.width = width;
        element.height = rows;
      }
      const c = element.getContext("2d");
      c.setTransform(ratio, 0, 0, ratio, 0, 0);
      return { c: c, width: box.width, height: box.width * height / 640 };
    }

    // World to CSS pixels of the curve's canvas, y up.
    let scale = 1, cssHeight = 1;
    const at = (x, y) => [(x - view.left) * scale, cssHeight - (y - view.bottom) * scale];
    const world = (px, py) => [px / scale + view.left, (cssHeight - py) / scale + view.bottom];

    function line(c, points, colour, width, dash) {
      c.beginPath();
      points.forEach(([x, y], i) => {
        const [px, py] = at(x, y);
        if (i === 0) c.moveTo(px, py); else c.lineTo(px, py);
      });
      c.strokeStyle = colour;
      c.lineWidth = width;
      c.setLineDash(dash || []);
      c.stroke();
      c.setLineDash([]);
    }

    function dot(c, x, y, radius, colour, filled) {
      const [px, py] = at(x, y);
      c.beginPath();
      c.arc(px, py, radius, 0, 2 * Math.PI);
      c.lineWidth = 2;
      if (filled) { c.fillStyle = colour; c.fill(); } else { c.strokeStyle = colour; c.stroke(); }
    }

    // A handle that a mouse or a finger drags: it keeps the pointer once pressed, takes the
    // focus (so the keys and the announcements follow it), and hands each move to `moved`.
    function draggable(h, moved) {
      h.addEventListener("pointerdown", (event) => {
        h.setPointerCapture(event.pointerId);
        h.focus();
        event.preventDefault();
      });
      h.addEventListener("pointermove", (event) => {
        if (h.hasPointerCapture(event.pointerId)) moved(event);
      });
    }

    function makeHandles() {
      const box = $("lab-handles");
      box.textContent = "";
      handles = [];
      for (let k = 0; k < count(); ++k) {
        const h = document.createElement("button");
        h.type = "button";
        h.className = "lab-handle";
        h.textContent = name(k);
        h.addEventListener("focus", () => { selected = k; describeSelection(); });
        h.addEventListener("keydown", (event) => pointKey(k, event));
        draggable(h, (event) => {
          const frame = canvasElement.getBoundingClientRect();
          const [x, y] = world(event.clientX - frame.left, event.clientY - frame.top);
          movePoint(k, x, y, false);
        });
        h.addEventListener("pointerup", () => say(pointWords(k)));
        box.appendChild(h);
        handles.push(h);
      }
    }

    function pointWords(k) {
      const [x, y] = xy(k);
      return name(k) + " at (" + shown(x, 2) + ", " + shown(y, 2) + ")";
    }

    function say(words) {
      said.textContent = words;
    }

    function movePoint(k, x, y, announce) {
      x = round2(Math.min(Math.max(x, view.left), view.right));
      y = round2(Math.min(Math.max(y, view.bottom), view.top));
      module._labMovePoint(k, x, y);
      update();
      if (announce) say(pointWords(k));
    }

    function pointKey(k, event) {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1],
                       ArrowDown: [0, -1] };
      const d = arrows[event.key];
      if (d) {
        event.preventDefault();
        const by = event.shiftKey ? 4 * step : step;
        const [x, y] = xy(k);
        movePoint(k, x + by * d[0], y + by * d[1], true);
      } else if (event.key === "Insert" || event.key === "+") {
        event.preventDefault();
        addPoint(k + 1);
      } else if (event.key === "Delete" || event.key === "Backspace" || event.key === "-") {
        event.preventDefault();
        removePoint(k);
      }
    }

    function addPoint(index) {
      const n = count();
      if (n >= module._labLargestPointCount()) {
        say("The lab holds at most " + module._labLargestPointCount() + " points.");
        return;
      }
      let [x, y] = xy(Math.min(index, n - 1));
      if (index > 0 && index < n) {
        const [px, py] = xy(index - 1);
        x = (x + px) / 2; y = (y + py) / 2; // halfway between the two
      } else if (index >= n) {
        const [px, py] = xy(n - 2);
        x += (x - px) / 2; y += (y - py) / 2; // beyond the last, along its edge
      }
      x = round2(Math.min(Math.max(x, view.left), view.right));
      y = round2(Math.min(Math.max(y, view.bottom), view.top));
      module._labInsertPoint(index, x, y, 0);
      selected = index;
      rebuild();
      handles[index].focus();
      say("Added " + pointWords(index) + (index < n ? ", between " + name(index - 1) +
        " and the old " + name(index) : ", after the last") + ". " + countWords());
    }

    function removePoint(k) {
      if (!module._labRemovePoint(k)) {
        say("Degree " + module._labDegree() + " with these knots needs at least " +
            module._labFewestPoints() + " points: " + name(k) + " stays.");
        return;
      }
      selected = Math.min(k, count() - 1);
      rebuild();
      handles[selected].focus();
      say("Removed " + name(k) + "; the points after it are renumbered. " + countWords());
    }

    function describeSelection() {
      $("lab-add-between").textContent = selected + 1 < count()
        ? "Add a point between " + name(selected) + " and " + name(selected + 1)
        : "Add a point after " + name(selected);
      $("lab-remove").textContent = "Remove " + name(selected);
    }

    function countWords() {
      const n = count(), segments = module._labSegments(), level = Number(levelSlider.value);
      return n + " points, " + segments + (segments === 1 ? " segment" : " segments") +
        "; the program itself (a cubic, end points repeated) draws them at L = " + level +
        " as " + module._labProgramVertexCount(level) + " vertices.";
    }

    // Knots: a line under the weights' plot, each knot a handle.
    function knotRange() {
      const n = module._labKnotCount();
      const first = module._labKnot(0), last = module._labKnot(n - 1);
      return [first, last > first ? last : first + 1];
    }

    function makeKnotHandles() {
      const box = $("lab-knot-line");
      box.textContent = "";
      knotHandles = [];
      for (let i = 0; i < module._labKnotCount(); ++i) {
        const h = document.createElement("button");
        h.type = "button";
        h.className = "lab-knot";
        h.addEventListener("keydown", (event) => {
          const d = { ArrowLeft: -1, ArrowDown: -1, ArrowRight: 1, ArrowUp: 1 }[event.key];
          if (!d || event.altKey || event.ctrlKey || event.metaKey) return;
          event.preventDefault();
          moveKnot(i, module._labKnot(i) + d * (event.shiftKey ? 5 : 1) * knotStep, true);
        });
        draggable(h, (event) => {
          const frame = box.getBoundingClientRect();
          const [first, last] = dragRange || knotRange();
          const s = (event.clientX - frame.left - 22) / Math.max(1, frame.width - 44);
          moveKnot(i, first + s * (last - first), false);
        });
        h.addEventListener("pointerdown", () => { dragRange = knotRange(); });
        h.addEventListener("pointerup", () => { dragRange = null; say(knotWords(i)); });
        box.appendChild(h);
        knotHandles.push(h);
      }
    }
    let dragRange = null; // the line's scale, held while a knot is dragged

    function knotWords(i) {
      return "Knot " + (i + 1) + " of " + module._labKnotCount() + " at " +
        shown(module._labKnot(i), 2) + ". " + smoothness();
    }

    function moveKnot(i, value, announce) {
      const before = module._labKnot(i);
      const now = module._labMoveKnot(i, round3(value));
      update();
      if (announce) {
        say(now === before && now !== round3(value)
          ? "Knot " + (i + 1) + " stays at " + shown(now, 2) +
            ": the knots keep their order, and the curve needs a span to be drawn over."
          : knotWords(i));
      }
    }

    // What each repeated knot inside the range does to the curve's smoothness there.
    function smoothness() {
      const p = module._labDegree(), n = module._labKnotCount();
      const a = module._labDomainStart(), b = module._labDomainEnd();
      const notes = [];
      for (let i = 0; i < n;) {
        let j = i;
        while (j + 1 < n && module._labKnot(j + 1) === module._labKnot(i)) ++j;
        const k = module._labKnot(i), m = j - i + 1;
        if (m >= 2 && k > a && k < b) {
          const keeps = p - m;
          notes.push("u = " + shown(k, 2) + " is met " + m + " times, so there the curve " +
            (keeps >= 2 ? "keeps its value, slope" + (keeps > 2 ? ", bend and " + (keeps - 2) +
              " more" : " and bend") : keeps === 1 ? "keeps its value and slope, not its bend"
              : keeps === 0 ? "keeps only its value: it may turn a corner" : "may jump: a gap") +
            (keeps >= 0 ? " (C" + keeps + ")" : ""));
        }
        i = j + 1;
      }
      return notes.length ? notes.join("; ") + "."
        : "No knot is repeated inside the range: everywhere the curve keeps its value" +
          (p >= 2 ? (p >= 3 ? ", " : " and ") + "its slope" : "") +
          (p >= 3 ? (p >= 4 ? ", its bend" : " and its bend") : "") +
          (p >= 4 ? " and " + (p - 3) + " more" : "") + " (C" + (p - 1) + ").";
    }

    function rebuild() {
      makeHandles();
      makeKnotHandles();
      rounds = Math.min(rounds, module._labDegree());
      const a = module._labDomainStart(), b = module._labDomainEnd();
      slider.min = String(a);
      slider.max = String(b);
      slider.step = "0.01";
      const u = Number(slider.value);
      if (placeU || !(u >= a && u <= b)) slider.value = String(a + 0.48 * (b - a));
      placeU = false;
      degreeSelect.value = String(module._labDegree());
      update();
    }

    function update() {
      presetSelect.value = module._labKnotsMoved() ? "moved" : String(module._labPreset());
      drawCurve();
      drawWeightsAndKnots();
      describeSelection();
      $("lab-counts").textContent = countWords();
      $("lab-u-value").textContent = "u = " + shown(currentU(), 2);
      $("lab-level-value").textContent = "L = " + levelSlider.value;
      if (!$("lab-cpp-box").hidden) showCpp();
      if (own) writeAddress();
    }

    function currentU() {
      const a = module._labDomainStart(), b = module._labDomainEnd();
      return Math.min(Math.max(Number(slider.value), a), b);
    }

    function drawCurve() {
      const fitted = fitCanvas(canvasElement, 350);
      const c = fitted.c;
      scale = Math.min(fitted.width / (view.right - view.left),
                       fitted.height / (view.top - view.bottom));
      cssHeight = fitted.height;
      c.clearRect(0, 0, fitted.width, fitted.height);
      const n = count();
      const points = [];
      for (let k = 0; k < n; ++k) points.push(xy(k));
      line(c, points, "#7a7a7a", 1.5, [6, 4]);
      const vertexCount = module._labSample(fine);
      const address = module._labVertices() / 4;
      const xyz = module.HEAPF32.subarray(address, address + 3 * vertexCount);
      const curve = [];
      for (let i = 0; i < vertexCount; ++i) curve.push([xyz[3 * i], xyz[3 * i + 1]]);
      line(c, curve, "#1f9e3a", 3);

      const u = currentU();
      module._labAt(u);
      const p = module._labDegree();
      for (let r = 0; r <= rounds; ++r) {
        const row = [];
        for (let i = 0; i <= p - r; ++i) {
          row.push([module._labRoundPoint(r, i, 0), module._labRoundPoint(r, i, 1)]);
        }
        const colour = roundColours[r % roundColours.length];
        if (r > 0) line(c, row, colour, 2);
        for (const [x, y] of row) dot(c, x, y, r === 0 ? 8 : 4, colour, r > 0);
      }
      const point = [module._labRoundPoint(p, 0, 0), module._labRoundPoint(p, 0, 1)];
      dot(c, point[0], point[1], 6, "#000", true);
      for (let k = 0; k < n; ++k) {
        const [x, y] = points[k];
        dot(c, x, y, 4, "#444", true);
        const [px, py] = at(x, y);
        c.fillStyle = "#000";
        c.font = "14px sans-serif";
        c.fillText(name(k), px + 8, py - 8);
        handles[k].style.left = (100 * px / fitted.width).toFixed(3) + "%";
        handles[k].style.top = (100 * py / fitted.height).toFixed(3) + "%";
        handles[k].setAttribute("aria-label", pointWords(k) + "; arrow keys move it, " +
          "Insert adds a point after it, Delete removes it");
        handles[k].setAttribute("aria-pressed", String(k === selected));
      }
      const span = module._labSpan();
      const left = module._labKnot(span), right = module._labKnot(span + 1);
      const end = u >= module._labDomainEnd();
      $("lab-de-boor").textContent = "u = " + shown(u, 2) + " lies in the knot span [" +
        shown(left, 2) + ", " + shown(right, 2) + (end ? "]" : ")") + ", between knots " +
        (span + 1) + " and " + (span + 2) + ": it reads " + (p + 1) + " points. " +
        (rounds === 0 ? "Round 0 shows them, ringed." : "Rounds 1 to " + rounds + " of " + p +
          " drawn (" + roundNames.slice(1, rounds + 1).map((c, r) => "round " + (r + 1) + " " +
          c).join(", ") + "): each point of a round lies between two of the round before.") +
        (rounds === p ? " The last round's one point is the curve's point, (" +
          shown(point[0], 2) + ", " + shown(point[1], 2) + ")." : "");
      canvasElement.setAttribute("aria-label", "The curve of degree " + p + " over " + n +
        " points with " + presets[module._labPreset()] + (module._labKnotsMoved() ? ", knots " +
        "moved by hand" : "") + "; de Boor's construction at u = " + shown(u, 2) + ", " +
        rounds + " of " + p + " rounds drawn, reaching (" + shown(point[0], 2) + ", " +
        shown(point[1], 2) + ").");
      canvasElement.drawn = { curve: curve, point: point, span: span, rounds: rounds };
    }

    function drawWeightsAndKnots() {
      const fitted = fitCanvas(weightsElement, 160);
      const c = fitted.c, w = fitted.width, h = fitted.height;
      c.clearRect(0, 0, w, h);
      const [first, last] = knotRange();
      const a = module._labDomainStart(), b = module._labDomainEnd();
      const px = (u) => 22 + (u - first) / (last - first) * (w - 44);
      const py = (v) => h - 8 - v * (h - 16);
      c.fillStyle = "#e3f4e6";
      c.fillRect(px(a), 0, px(b) - px(a), h);
      const samples = 200;
      const length = module._labSampleWeights(samples);
      const address = module._labWeightCurves() / 4;
      const rows = module.HEAPF32.subarray(address, address + length * (samples + 1));
      for (let j = 0; j < length; ++j) {
        c.beginPath();
        for (let s = 0; s <= samples; ++s) {
          const x = px(a + (b - a) * s / samples), y = py(rows[s * length + j]);
          if (s === 0) c.moveTo(x, y); else c.lineTo(x, y);
        }
        c.strokeStyle = pointColours[module._labSequencePoint(j) % pointColours.length];
        c.lineWidth = 2;
        c.stroke();
      }
      // Each point's name over its bump's highest place (an end point read twice or more: over
      // the first of its bumps).
      const named = new Set();
      for (let j = 0; j < length; ++j) {
        const k = module._labSequencePoint(j);
        if (named.has(k)) continue;
        named.add(k);
        let top = 0;
        for (let s = 1; s <= samples; ++s) {
          if (rows[s * length + j] > rows[top * length + j]) top = s;
        }
        c.fillStyle = pointColours[k % pointColours.length];
        c.font = "12px sans-serif";
        c.textAlign = "center";
        c.fillText(name(k), px(a + (b - a) * top / samples),
                   Math.max(12, py(rows[top * length + j]) - 4));
        c.textAlign = "start";
      }
      const u = currentU();
      c.strokeStyle = "#000";
      c.lineWidth = 1.5;
      c.beginPath();
      c.moveTo(px(u), 0);
      c.lineTo(px(u), h);
      c.stroke();

      // The weights at u, by the reader's points (an end point read several times adds up).
      const total = new Array(count()).fill(0);
      for (let j = 0; j < module._labSequenceLength(); ++j) {
        total[module._labSequencePoint(j)] += module._labWeight(j);
      }
      let sum = 0;
      const terms = [];
      total.forEach((weight, k) => {
        sum += weight;
        if (weight > 0) terms.push(name(k) + " " + weight.toFixed(3));
      });
      const rounded = terms.reduce((s, t) => s + Number(t.split(" ")[1]), 0);
      $("lab-weights-text").textContent = "At u = " + shown(u, 2) + " the weights, rounded to " +
        "3 decimals, are " + terms.join(", ") + "; they add up to " + shown(sum, 3) +
        (Math.abs(rounded - sum) > 0.0005 ? " (the rounded ones to " + rounded.toFixed(3) +
          ")" : "") + ".";
      weightsElement.setAttribute("aria-label", "The weight of each point over the curve's " +
        "range of u, " + (module._labDegree() + 1) + " of them overlapping at each u; the " +
        "black line is u = " + shown(u, 2));
      slider.setAttribute("aria-valuetext", "u = " + shown(u, 2));

      const n = module._labKnotCount();
      const knots = [];
      for (let i = 0; i < n; ++i) knots.push(module._labKnot(i));
      const line = $("lab-knot-line");
      const width = line.getBoundingClientRect().width || w;
      // Each handle in the first row where it keeps clear of the one before it, so that each
      // stays a target of its own for a finger: knots that meet, or stand close on a narrow
      // screen, stand one above another.
      const rowEnds = [];
      knots.forEach((k, i) => {
        const handle = knotHandles[i];
        const x = 22 + (k - first) / (last - first) * (width - 44);
        let row = rowEnds.findIndex((end) => x - end >= 46);
        if (row < 0) row = rowEnds.push(-Infinity) - 1;
        rowEnds[row] = x;
        handle.style.left = x + "px";
        handle.style.top = (row * 46) + "px";
        handle.textContent = shown(k, 2);
        handle.setAttribute("aria-label", "Knot " + (i + 1) + " of " + n + ", at " +
          shown(k, 2) + "; arrow keys move it");
      });
      const tallest = rowEnds.length - 1;
      line.style.height = (46 * (tallest + 1)) + "px";
      $("lab-knot-text").textContent = "Knots: " + knots.map((k) => shown(k, 2)).join("  ") +
        ". The curve is drawn for u from " + shown(a, 2) + " to " + shown(b, 2) +
        " (the pale band). " + smoothness();
      weightsElement.drawn = { knots: knots, sum: sum, weights: total };
    }

    // ---- The address ---------------------------------------------------------------------
    function writeAddress() {
      const points = [];
      for (let k = 0; k < count(); ++k) {
        const [x, y] = xy(k);
        points.push(round2(x) + "," + round2(y) + "," + round2(module._labPointCoordinate(k, 2)));
      }
      const parts = ["lab", "p=" + points.join(";"), "d=" + module._labDegree(),
                     "e=" + module._labPreset()];
      if (module._labKnotsMoved()) {
        const knots = [];
        for (let i = 0; i < module._labKnotCount(); ++i) knots.push(round3(module._labKnot(i)));
        parts.push("k=" + knots.join(","));
      }
      parts.push("u=" + round3(currentU()), "L=" + levelSlider.value, "r=" + rounds);
      history.replaceState(null, "", "#" + parts.join("&"));
    }

    // Reads the lab from the address, all of it or nothing: returns null when it is taken,
    // else why it was refused.
    function readAddress(hash) {
      if (hash.length > largestAddress) return "it is too long";
      const fields = {};
      for (const part of hash.slice(1).split("&").slice(1)) {
        const at = part.indexOf("=");
        if (at < 1) return "it has a part that is not name=value";
        fields[part.slice(0, at)] = decodeURIComponent(part.slice(at + 1));
      }
      const number = (text) => /^-?\d+(\.\d+)?$/.test(text) ? Number(text) : NaN;
      const whole = (text, low, high) => {
        const v = number(text);
        return Number.isInteger(v) && v >= low && v <= high ? v : NaN;
      };
      const rows = (fields.p || "").split(";");
      if (rows.length < 2 || rows.length > module._labLargestPointCount()) {
        return "it names " + rows.length + " points, not 2 to " + module._labLargestPointCount();
      }
      const points = rows.map((row) => row.split(",").map(number));
      for (const q of points) {
        if (q.length !== 3 || q.some((v) => !Number.isFinite(v)) || q[0] < view.left ||
            q[0] > view.right || q[1] < view.bottom || q[1] > view.top || Math.abs(q[2]) > 100) {
          return "a point is not three numbers inside the drawing";
        }
      }
      const degree = whole(fields.d, 1, module._labLargestDegree());
      const preset = whole(fields.e, 0, 3);
      const level = whole(fields.L, 2, 100);
      const shownRounds = whole(fields.r || "0", 0, module._labLargestDegree());
      const u = number(fields.u);
      if (Number.isNaN(degree) || Number.isNaN(preset) || Number.isNaN(level) ||
          Number.isNaN(shownRounds) || !Number.isFinite(u)) {
        return "its degree, knots, u, L or rounds are not numbers in their ranges";
      }
      module._labReset();
      module._labClearPoints();
      points.forEach((q, k) => module._labInsertPoint(k, q[0], q[1], q[2]));
      if (!module._labSetPreset(0) || !module._labSetDegree(degree) ||
          !module._labSetPreset(preset)) {
        return "degree " + degree + " needs more points with those knots";
      }
      if (fields.k !== undefined) {
        const knots = fields.k.split(",").map(number);
        if (knots.length > module._labKnotBufferSize() || knots.some((v) => !Number.isFinite(v))) {
          return "its knots are not numbers";
        }
        const buffer = module._labKnotBuffer() / 8;
        module.HEAPF64.set(knots, buffer);
        const error = module._labLoadKnots(knots.length);
        if (error) return "its knots are refused: " + message(error);
      }
      if (module._labCheck()) return message(module._labCheck());
      if (u < module._labDomainStart() || u > module._labDomainEnd()) {
        return "u is outside the curve's range of knots";
      }
      slider.min = String(module._labDomainStart());
      slider.max = String(module._labDomainEnd());
      slider.value = String(u);
      levelSlider.value = String(level);
      rounds = Math.min(shownRounds, degree);
      placeU = false;
      return null;
    }

    function toDefault() {
      module._labReset();
      rounds = 0;
      levelSlider.value = String(defaultLevel);
      placeU = true;
    }

    // ---- Show as C++ --------------------------------------------------------------------
    function cppNumber(v) {
      const s = String(round2(v));
      return (s.includes(".") ? s : s + ".0") + "f";
    }

    function showCpp() {
      const rows = [];
      for (let k = 0; k < count(); ++k) {
        rows.push("    Point3{" + [0, 1, 2].map((axis) =>
          cppNumber(module._labPointCoordinate(k, axis))).join(", ") + "},");
      }
      $("lab-cpp-rows").textContent = rows.join("\n");
      const p = module._labDegree();
      // The program's table takes any number of points: its counts all follow from it.
      $("lab-cpp-next").textContent = "Paste the " + count() + " rows over those of the " +
        "controlPoints table in curve/control_points.h, then run ./scripts/figures.sh and " +
        "commit what it writes, as CONTRIBUTING.md's \u201cChanging the curve\u201d says." +
        (p !== 3 || module._labPreset() !== 0 || module._labKnotsMoved()
          ? " The program draws them as a cubic with its end points repeated, not as here."
          : "");
    }

    // ---- Wiring -------------------------------------------------------------------------
    $("lab-add-end").addEventListener("click", () => addPoint(count()));
    $("lab-add-between").addEventListener("click", () => addPoint(selected + 1));
    $("lab-remove").addEventListener("click", () => removePoint(selected));
    degreeSelect.addEventListener("change", () => {
      const d = Number(degreeSelect.value);
      if (module._labSetDegree(d)) {
        rebuild();
        say("Degree " + d + ": each point of the curve averages " + (d + 1) + " points. " +
            countWords());
      } else {
        degreeSelect.value = String(module._labDegree());
        say("Degree " + d + " with these knots needs at least " + (d + 1) + " points; add " +
            "some first.");
      }
    });
    presetSelect.addEventListener("change", () => {
      const e = Number(presetSelect.value);
      if (module._labSetPreset(e)) {
        rebuild();
        say("Knots: " + presets[e] + ". " + countWords());
      } else {
        presetSelect.value = String(module._labPreset());
        say("Those knots need at least " + (module._labDegree() + 1) + " points at degree " +
            module._labDegree() + ".");
      }
    });
    slider.addEventListener("input", update);
    levelSlider.addEventListener("input", update);
    levelSlider.setAttribute("aria-describedby", "lab-counts");
    $("lab-step").addEventListener("click", () => {
      rounds = rounds >= module._labDegree() ? 0 : rounds + 1;
      update();
    });
    $("lab-all").addEventListener("click", () => {
      rounds = module._labDegree();
      update();
    });
    $("lab-cpp").addEventListener("click", () => {
      const box = $("lab-cpp-box");
      box.hidden = !box.hidden;
      $("lab-cpp").setAttribute("aria-expanded", String(!box.hidden));
      if (!box.hidden) showCpp();
    });
    $("lab-copy").addEventListener("click", () => {
      const text = $("lab-cpp-rows").textContent;
      const done = () => say("Copied " + count() + " rows.");
      if (navigator.clipboard && window.isSecureContext) {
        navigator.clipboard.writeText(text).then(done, () => say("Select the rows to copy them."));
      } else {
        const range = document.createRange();
        range.selectNodeContents($("lab-cpp-rows"));
        getSelection().removeAllRanges();
        getSelection().addRange(range);
        say("The rows are selected: copy them with your system's copy key.");
      }
    });
    $("lab-default").addEventListener("click", () => {
      toDefault();
      rebuild();
      say("The program's own " + module._labProgramPointCount() +
        " points, cubic, end points repeated.");
    });
    // The address is the lab's once the reader uses it, or when it came with one.
    let own = location.hash.startsWith("#lab&");
    for (const type of ["input", "change", "click", "keydown", "pointerdown"]) {
      root.addEventListener(type, () => { own = true; }, true);
    }

    if (location.hash.startsWith("#lab&")) {
      const refused = readAddress(location.hash);
      if (refused) {
        toDefault();
        rebuild();
        say("The address's lab was refused (" + refused + "): here is the program's curve.");
      } else {
        rebuild();
        say("The lab as the address gave it: " + countWords());
      }
    } else {
      toDefault();
      rebuild();
    }
    new ResizeObserver(() => update()).observe(canvasElement);
    root.lab = { update: update, module: module };
  }

  const failed = (words) => {
    status.textContent = "The lab cannot run here: " + words;
  };
  if (typeof WebAssembly !== "object") {
    failed("this browser runs no WebAssembly.");
    return;
  }
  // The lab's own module, fetched now that the reader is near.
  const script = document.createElement("script");
  script.src = "docs_lab.js";
  script.onerror = () => failed("docs_lab.js did not load.");
  script.onload = () => DocsLab().then(start).catch((error) =>
    failed("the curve code stopped (" + ((error && error.message) || error) + ")."));
  document.body.appendChild(script);
})();
