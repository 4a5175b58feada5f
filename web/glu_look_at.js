// gluLookAt as GLU defines it, for the page build: it multiplies the current matrix by the view
// from the eye towards the centre, with `up` pointing up. Emscripten's own hands its arguments
// to its matrix library in the wrong order and leaves the matrix as it was, so the frame would
// show nothing.
mergeInto(LibraryManager.library, {
  gluLookAt__deps: ['$GLImmediate'],
  gluLookAt: function (eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ) {
    function normalised(v) {
      var length = Math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      return [v[0] / length, v[1] / length, v[2] / length];
    }
    function cross(a, b) {
      return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
    }
    var forward = normalised([centreX - eyeX, centreY - eyeY, centreZ - eyeZ]);
    var side = normalised(cross(forward, [upX, upY, upZ]));
    var up = cross(side, forward);
    var eye = [eyeX, eyeY, eyeZ];
    function dot(a, b) {
      return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    }
    // Column by column: the rows are side, up and -forward, then the eye moved to the origin.
    var view = [
      side[0], up[0], -forward[0], 0,
      side[1], up[1], -forward[1], 0,
      side[2], up[2], -forward[2], 0,
      -dot(side, eye), -dot(up, eye), dot(forward, eye), 1,
    ];
    var current = GLImmediate.matrix[GLImmediate.currentMatrix];
    var product = [];
    for (var column = 0; column < 4; ++column) {
      for (var row = 0; row < 4; ++row) {
        var sum = 0;
        for (var k = 0; k < 4; ++k) {
          sum += current[k * 4 + row] * view[column * 4 + k];
        }
        product[column * 4 + row] = sum;
      }
    }
    for (var i = 0; i < 16; ++i) {
      current[i] = product[i];
    }
    GLImmediate.matricesModified = true;
    GLImmediate.matrixVersion[GLImmediate.currentMatrix] =
        (GLImmediate.matrixVersion[GLImmediate.currentMatrix] + 1) | 0;
  },
});
