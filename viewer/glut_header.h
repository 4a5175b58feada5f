// GLUT, with the OpenGL and GLU it brings, from wherever the platform keeps its header.
#pragma once

#if defined(__APPLE__)
// Apple marks OpenGL and its GLUT deprecated, yet ships both; the warnings say nothing new.
#define GL_SILENCE_DEPRECATION
#include <GLUT/glut.h>
#elif defined(_WIN32)
// freeglut installs only its own header on Windows, unless built to stand in for GLUT.
#include <GL/freeglut.h>
#else
#include <GL/glut.h>
#endif
