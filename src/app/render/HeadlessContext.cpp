/*
 * Brings up an OpenGL ES context without a window and takes it down again. Create goes from
 * extension check to display, API, context and current thread, each step needing the one before; a
 * failed step reports its reason and returns null. Ownership passes to the returned object only
 * once the context is current, so earlier exits release the context and display themselves.
 */
#include "app/render/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

#include "app/render/Gl.h"

namespace app {

namespace {
void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// eglGetError covers the thread's latest EGL call and resets the error, so this must run straight
// after the failing call and before any cleanup.
std::string EglErrorText(const char* what) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s failed (EGL error 0x%04x)", what,
                  static_cast<unsigned>(eglGetError()));
    return buffer;
}
}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::Create(std::string* error) {
    // Asking without a display returns the client extensions, or null where EGL does not support
    // that query.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        SetError(error, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
        return nullptr;
    }
    // An extension function has to be looked up at run time.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        SetError(error, "eglGetPlatformDisplayEXT is missing");
        return nullptr;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        SetError(error, EglErrorText("eglGetPlatformDisplayEXT"));
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        SetError(error, EglErrorText("eglInitialize"));
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        SetError(error, EglErrorText("eglBindAPI(EGL_OPENGL_ES_API)"));
        eglTerminate(display);
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    // Surfaceless rendering needs no config: the renderer draws into its own framebuffer.
    EGLContext context =
        eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        SetError(error, EglErrorText("eglCreateContext (OpenGL ES 3.0)"));
        eglTerminate(display);
        return nullptr;
    }
    // With no surfaces there is no default framebuffer to draw into, so a framebuffer object must
    // be bound before drawing.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        SetError(error, EglErrorText("eglMakeCurrent"));
        eglDestroyContext(display, context);
        eglTerminate(display);
        return nullptr;
    }
    std::unique_ptr<HeadlessContext> result(new HeadlessContext());
    result->display_ = display;
    result->context_ = context;
    return result;
}

HeadlessContext::~HeadlessContext() {
    // Unbinds first, because a context that is still current is only marked for deletion. This
    // acts on the calling thread, so destroy the object on the thread where it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    // The display stays initialised: terminating it unloads Mesa's driver, which leaves
    // allocations behind that leak checkers then report against an unknown module. An EGL
    // display is one per process anyway, and the next Create initialises the same one.
}

std::string HeadlessContext::rendererName() const {
    // glGetString returns null when no context is current, which shows as "?".
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "?";
}

}  // namespace app
