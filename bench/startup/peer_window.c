/* The peer of the first-window benchmark: a bare Win32 program that shows the
   window example's window (a centred 360 by 200 document window with a grey
   background) and paints what the example's Paint event draws (in the font
   the engine maps its default "System" to), then waits in its message loop. */
#include <windows.h>

/* Draws one line of text whose y is near its foot: TextOutA places the top of the character cell,
   so size is taken off first (size 16 at y 24 starts at 8). The negative height asks CreateFontA
   for that character height, not counting internal leading. */
static void Text(HDC dc, int size, int bold, int x, int y, const char* s) {
  HFONT f = CreateFontA(-size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  HGDIOBJ old = SelectObject(dc, f);
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, x, y - size, s, lstrlenA(s));
  /* The old font goes back first, because a font must not be deleted while a device context still
     has it selected. */
  SelectObject(dc, old);
  DeleteObject(f);
}

/* Shape 0 is a rectangle, 1 an ellipse, and any other value a rectangle with rounded corners. The
   null pen leaves the shapes without an outline; as a stock object it needs no deletion, unlike
   the brush. */
static void Fill(HDC dc, COLORREF c, int shape, int l, int t, int r, int b) {
  HBRUSH brush = CreateSolidBrush(c);
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  if (shape == 0) {
    RECT rc = {l, t, r, b};
    FillRect(dc, &rc, brush);
  } else if (shape == 1) {
    Ellipse(dc, l, t, r, b);
  } else {
    RoundRect(dc, l, t, r, b, 24, 24);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
}

static LRESULT CALLBACK Procedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    /* BeginPaint also validates the update region; without it the system would keep producing
       WM_PAINT and the queue would never go idle. */
    HDC dc = BeginPaint(w, &ps);
    RECT c;
    GetClientRect(w, &c);
    Fill(dc, RGB(0x20, 0x50, 0xA0), 0, 0, 0, c.right, 36);
    SetTextColor(dc, RGB(255, 255, 255));
    Text(dc, 16, 1, 12, 24, "Drawn in the window's Paint event");
    Fill(dc, RGB(0xE0, 0x40, 0x30), 1, 24, 56, 104, 136);
    Fill(dc, RGB(0x30, 0xA0, 0x50), 2, 124, 56, 220, 136);
    Fill(dc, RGB(0xF0, 0xB0, 0x20), 0, 240, 56, 330, 136);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0x30, 0x30, 0x30));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 24, 150, NULL);
    LineTo(dc, c.right - 24, 150);
    SelectObject(dc, old);
    DeleteObject(pen);
    SetTextColor(dc, RGB(0x30, 0x30, 0x30));
    Text(dc, 13, 0, 24, 178, "No clicks yet");
    EndPaint(w, &ps);
    return 0;
  }
  if (m == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line, int show) {
  WNDCLASSA c = {0};
  /* A change of size repaints the whole client area, since the top bar and the line are drawn to
     its width. */
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.lpfnWndProc = Procedure;
  c.hInstance = instance;
  c.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
  c.hbrBackground = CreateSolidBrush(RGB(0xE0, 0xE0, 0xE0));
  c.lpszClassName = "PeerWindow";
  RegisterClassA(&c);
  RECT r = {0, 0, 360, 200};
  /* Grows the 360 by 200 client area to the outer window size; left and top turn negative, hence
     the subtractions below. */
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  int width = r.right - r.left, height = r.bottom - r.top;
  HWND w = CreateWindowExA(0, "PeerWindow", "Hello from vxrt: click the window", WS_OVERLAPPEDWINDOW,
                           (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                           width, height, NULL, NULL, instance, NULL);
  ShowWindow(w, SW_SHOW);
  /* Sends the pending WM_PAINT straight to the procedure, so the shapes are drawn before the loop
     first waits. */
  UpdateWindow(w);
  MSG m;
  /* Ends on WM_QUIT, which returns 0, and also on an error, which returns -1. */
  while (GetMessageA(&m, NULL, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  (void)previous;
  (void)line;
  (void)show;
  return 0;
}
