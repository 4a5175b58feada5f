# The web page build, by Emscripten: its own GLUT and its emulation of OpenGL's fixed-function
# pipeline stand in for the libraries, behind the same imported targets as on the desktop.
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE -sLEGACY_GL_EMULATION=1)
add_library(OpenGL::GLU INTERFACE IMPORTED)
add_library(GLUT::GLUT INTERFACE IMPORTED)

# Emscripten's tools run under node, which looks for Debian's node modules (acorn) only when it
# is Debian's own node.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
