/*
 * Puts a fence behind each frame's commands and waits on the previous frame's fence, so one fence
 * stays pending between calls; Finish waits on that last one.
 */
#include "platform/render/FramePacer.h"

namespace {
constexpr GLuint64 WAIT_NS = 1000000000ull; // a frame that takes a second is lost anyway
}

void FramePacer::FrameSent()
{
    GLsync sent = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (m_pending) {
        glClientWaitSync(m_pending, GL_SYNC_FLUSH_COMMANDS_BIT, WAIT_NS);
        glDeleteSync(m_pending);
    }
    m_pending = sent;
}

void FramePacer::Finish()
{
    if (!m_pending)
        return;
    glClientWaitSync(m_pending, GL_SYNC_FLUSH_COMMANDS_BIT, WAIT_NS);
    glDeleteSync(m_pending);
    m_pending = nullptr;
}
