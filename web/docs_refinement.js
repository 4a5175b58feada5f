// The docs page's refinement figure: the viewer's frame as '-' takes the level from its start to
// the floor and '+' brings it back, drawn live from the program's own sampler and camera
// (docs_figures.js, built from docs_refinement.cpp), in place of a recorded animation. It plays
// on its own unless the reader asks for less motion; a button pauses and plays it, two more
// show the previous and the next frame. Drawn as the docs' labelled frames are: the empty part of the
// window cropped away, the polygon's purple brightened, each vertex ringed (crowded ones share a
// ring, with their count), P0 to P3 named, the level and the key pressed written below.
"use strict";

(function () {
  const figure = document.getElementById("live-refinement");
  const status = document.getElementById("refinement-status");
  const element = document.getElementById("refinement-canvas");
  const text = document.getElementById("refinement-text");
  const play = document.getElementById("refinement-play");
  const previous = document.getElementById("refinement-previous");
  const next = document.getElementById("refinement-next");
  const colours = { background: "#000000", polygon: "#b77cff", curve: "#00ff00",
                    points: "#00ff00", ring: "#ffd24d", text: "#ffffff" };
  const margin = 36; // window pixels kept around the control points, room for their names
  // Sizes as the docs' labelled frames have them, in window pixels; on a small screen no text
  // is smaller than leastText CSS px, no ring than leastRing, and rings closer than leastApart
  // share one.
  const apart = 4.5; // vertices closer than this to a ring's first share it
  const leastText = 11, leastApart = 5, leastRing = 2;
  const stepTime = 250; // ms a frame is shown; the first, the floor and the last, pauseTime
  const pauseTime = 1200;

  function problem(message) {
    figure.hidden = true;
    status.textContent = "The live animation cannot run here: " + message + " ";
    const link = document.createElement("a");
    link.href = "figures/refinement.webp";
    link.textContent = "The recorded frames show the same.";
    status.append(link);
  }

  function setUp(module) {
    const start = module._startLevel(), floor = module._floorLevel();
    const width = module._frameWidth(), height = module._frameHeight();
    const points = [0, 1, 2, 3].map((k) => [module._framePoint(k, 0), module._framePoint(k, 1)]);
    // The part of the window shown: the control points' box and the margin, within the window.
    const xs = points.map((p) => p[0]), ys = points.map((p) => p[1]);
    const crop = { left: Math.max(0, Math.min(...xs) - margin),
                   top: Math.max(0, Math.min(...ys) - margin) };
    crop.width = Math.min(width, Math.max(...xs) + margin) - crop.left;
    crop.height = Math.min(height, Math.max(...ys) + margin) - crop.top;
    // Below the frame, a band for the level and the key.
    const band = 24;
    element.style.aspectRatio = crop.width + " / " + (crop.height + band);

    // The steps: each '-' from the start to the floor, then each '+' back to the start.
    const steps = [{ level: start, key: "" }];
    for (let level = start - 1; level >= floor; --level) steps.push({ level: level, key: "-" });
    for (let level = floor + 1; level <= start; ++level) steps.push({ level: level, key: "+" });
    let step = 0;
    let timer = null;

    function draw() {
      const { level, key } = steps[step];
      const count = module._vertexCount(level);
      const address = module._frameVertices(level) / 4;
      const vertices = module.HEAPF32.slice(address, address + 2 * count);
      const box = element.getBoundingClientRect();
      if (box.width > 0) {
        const ratio = window.devicePixelRatio || 1;
        const w = Math.round(box.width * ratio), h = Math.round(box.height * ratio);
        if (element.width !== w || element.height !== h) {
          element.width = w;
          element.height = h;
        }
      }
      const scale = element.width / crop.width; // canvas pixels per window pixel
      const css = box.width > 0 ? element.width / box.width : 1; // canvas pixels per CSS px
      const c = element.getContext("2d");
      const at = (x, y) => [(x - crop.left) * scale, (y - crop.top) * scale];
      c.fillStyle = colours.background;
      c.fillRect(0, 0, element.width, element.height);
      c.lineWidth = scale; // the viewer's 1-pixel lines, as wide as its pixels are shown
      function strip(xy, colour) {
        c.beginPath();
        for (let i = 0; i < xy.length; i += 2) {
          const [x, y] = at(xy[i], xy[i + 1]);
          if (i === 0) c.moveTo(x, y); else c.lineTo(x, y);
        }
        c.strokeStyle = colour;
        c.stroke();
      }
      strip(points.flat(), colours.polygon);
      strip(vertices, colours.curve);
      c.fillStyle = colours.points;
      for (const [px, py] of points) {
        const [x, y] = at(px, py);
        c.fillRect(x - 1.5 * scale, y - 1.5 * scale, 3 * scale, 3 * scale);
      }
      // The rings, each over the first of the vertices it stands for.
      const font = Math.round(Math.max(6.5 * scale, leastText * css));
      const gap = Math.max(apart * scale, leastApart * css); // canvas pixels
      c.font = font + "px sans-serif";
      c.lineWidth = Math.max(1, scale / 2);
      c.strokeStyle = colours.ring;
      c.fillStyle = colours.ring;
      const rings = [];
      for (let i = 0; i < count; ++i) {
        const x = vertices[2 * i], y = vertices[2 * i + 1];
        const last = rings[rings.length - 1];
        if (last && Math.hypot(x - last.x, y - last.y) * scale < gap) ++last.count;
        else rings.push({ x: x, y: y, count: 1 });
      }
      for (const ring of rings) {
        const [x, y] = at(ring.x, ring.y);
        c.beginPath();
        c.arc(x, y, Math.max(1.5 * scale, leastRing * css), 0, 2 * Math.PI);
        c.stroke();
        if (ring.count > 1) {
          // Away from the middle of the frame, where the curve is not.
          const dx = ring.x - (crop.left + crop.width / 2), dy = ring.y - (crop.top + crop.height / 2);
          const d = Math.hypot(dx, dy) || 1;
          const label = String(ring.count);
          c.fillText(label, x + font * dx / d - c.measureText(label).width / 2,
                     y + font * dy / d + font / 3);
        }
      }
      c.fillStyle = colours.text;
      points.forEach(([px, py], k) => {
        const [x, y] = at(px, py);
        c.fillText("P" + k, x + font / 3, y + (k % 2 ? -font / 3 : font));
      });
      const words = "L = " + level + ": " + count + " vertices" +
        (key ? " (after '" + key + "')" : "");
      c.font = Math.round(Math.max(0.6 * band * scale, 1.1 * leastText * css)) + "px sans-serif";
      c.fillText(words, 6 * scale, (crop.height + 0.75 * band) * scale);
      text.textContent = words;
      element.setAttribute("aria-label", "The viewer's frame at level " + level + ": the curve " +
        "through " + count + " vertices, each ringed, over the control polygon");
      // What the tests read: the frame drawn, from the module's own numbers.
      element.drawn = { level: level, key: key, vertices: Array.from(vertices),
                        points: points.flat(), rings: rings.length };
    }

    function advance() {
      step = (step + 1) % steps.length;
      draw();
      const held = step === 0 || steps[step].level === floor || step === steps.length - 1;
      timer = setTimeout(advance, held ? pauseTime : stepTime);
    }
    function setPlaying(playing) {
      clearTimeout(timer);
      timer = playing ? setTimeout(advance, pauseTime) : null;
      play.textContent = playing ? "Pause" : "Play";
      play.setAttribute("aria-pressed", String(playing));
    }
    play.addEventListener("click", () => setPlaying(timer === null));
    function stepBy(by) {
      setPlaying(false);
      step = (step + by + steps.length) % steps.length;
      draw();
    }
    previous.addEventListener("click", () => stepBy(-1));
    next.addEventListener("click", () => stepBy(1));

    const calm = window.matchMedia("(prefers-reduced-motion: reduce)");
    calm.addEventListener("change", () => { if (calm.matches) setPlaying(false); });
    figure.hidden = false;
    status.textContent = "";
    new ResizeObserver(draw).observe(element);
    draw();
    setPlaying(!calm.matches);
  }

  if (typeof WebAssembly !== "object") {
    problem("this browser runs no WebAssembly.");
  } else if (typeof DocsFigures !== "function") {
    problem("docs_figures.js did not load.");
  } else {
    DocsFigures().then(setUp).catch((error) => problem(
      "the curve code stopped (" + ((error && error.message) || error) + ")."));
  }
})();
