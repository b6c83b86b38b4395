#include "platform/voice.h"

#include <algorithm>
#include <cstring>

namespace platform {

void SDLCALL Voice::fill(void *voice, Uint8 *out, int bytes)
{
    std::memset(out, 0, size_t(bytes));
    static_cast<Voice *>(voice)->render(reinterpret_cast<int16_t *>(out), size_t(bytes) / sizeof(int16_t));
}

void Voice::render(int16_t *out, size_t count)
{
    std::lock_guard lock(mutex_);
    // The device asks again only once it has consumed the buffer that held the last samples.
    if (state_ == State::Draining) {
        state_ = State::Idle;
        changed_.notify_all();
    }
    size_t done = 0;
    while (state_ == State::Playing && done < count) {
        const size_t n = std::min(count - done, clip_.size() - position_);
        std::copy_n(clip_.data() + position_, n, out + done);
        done += n;
        position_ += n;
        if (position_ == clip_.size()) {
            if (loop_)
                position_ = 0;
            else
                state_ = State::Draining;
        }
    }
}

uint64_t Voice::play(Clip clip, bool loop)
{
    std::lock_guard lock(mutex_);
    clip_.swap(clip);  // the old samples are freed after the lock is released
    position_ = 0;
    loop_ = loop;
    state_ = clip_.empty() ? State::Idle : State::Playing;
    changed_.notify_all();
    return ++ticket_;
}

uint64_t Voice::stop()
{
    Clip old;
    std::lock_guard lock(mutex_);
    clip_.swap(old);
    state_ = State::Idle;
    changed_.notify_all();
    return ++ticket_;
}

bool Voice::idle()
{
    std::lock_guard lock(mutex_);
    return state_ == State::Idle;
}

void Voice::awaitEnd(uint64_t ticket, Clock::time_point lengthEnds, Clock::time_point giveUp)
{
    std::unique_lock lock(mutex_);
    auto replaced = [&] { return ticket != ticket_; };
    changed_.wait_until(lock, giveUp, [&] { return replaced() || state_ == State::Idle; });
    // A device that pulls ahead of real time must not shorten the wait.
    changed_.wait_until(lock, lengthEnds, replaced);
}

bool Voice::awaitIdleDevice()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return shuttingDown_ || (deviceOpen_ && state_ == State::Idle); });
    return !shuttingDown_;
}

void Voice::setDeviceOpen(bool open)
{
    std::lock_guard lock(mutex_);
    deviceOpen_ = open;
    changed_.notify_all();
}

void Voice::shutdown()
{
    std::lock_guard lock(mutex_);
    shuttingDown_ = true;
    changed_.notify_all();
}

}  // namespace platform
