#pragma once

// F12: copies the screen, and asks for the USB drive to save it on as a BMP file.
void CaptureScreen();
