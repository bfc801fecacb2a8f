// Composites drive their parts through update(t) from one clock of their own, so a part that
// ends mid-frame hands the rest of that frame to the next part. A part's callback may stop the
// composite (m_target turns null): every loop checks for that.
#include "engine/actions/CompositeActions.h"

#include <algorithm>

namespace engine {

namespace {

// Runs groups of actions in turn, together, or again and again. Sequence, Spawn and Repeat turn
// the incoming fraction t back into seconds (t * m_duration), compare that with the lengths of
// their parts, and pass each part its own fraction. RepeatForever and Speed have no length of
// their own and forward step(dt) instead. Each composite must be started before it is updated, as
// the start resets its progress and lets it be reused. The tolerance here makes a part count as
// ended when float sums fall just short of its end.
constexpr float Epsilon = 1e-5f;

// Takes a reference to each part through RefPtr; the order of the remaining parts is unchanged.
std::vector<RefPtr<FiniteTimeAction>> keepNonNull(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* a : actions) {
        if (a) kept.emplace_back(a);
    }
    return kept;
}

// The copies are raw pointers here; the new composite takes its references when create passes them
// to keepNonNull.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions) copies.push_back(a->clone());
    return copies;
}

// An empty list gives 0, which makes the sequence instant. The constructor calls this for its base
// class, before the list is moved into m_actions.
float totalDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    float sum = 0.f;
    for (const auto& a : actions) sum += a->getDuration();
    return sum;
}

float longestDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    float longest = 0.f;
    for (const auto& a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}

} // namespace

// --- Sequence

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(totalDuration(actions)), m_actions(std::move(actions))
{
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return make(new Sequence(keepNonNull(actions))); }

Sequence* Sequence::clone() const { return create(clones(m_actions)); }

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

// Finishes every part whose end has been reached, then updates the one still running. With parts
// of 1 s and 3 s, t = 0.5 gives now = 2: the first part is finished and stopped, and the second is
// started and updated with (2 - 1) / 3.
void Sequence::update(float t)
{
    const float now = t * m_duration;
    float start = 0.f;
    for (size_t i = 0; i < m_current; ++i) start += m_actions[i]->getDuration();
    while (m_target && m_current < m_actions.size()) {
        FiniteTimeAction* part = m_actions[m_current].get();
        const float length = part->getDuration();
        if (!m_currentStarted) {
            part->startWithTarget(m_target);
            m_currentStarted = true;
        }
        // At t >= 1 all remaining parts finish, whatever the rounding of the summed lengths. For t
        // from 0 up, a zero-length part also finishes here, so it does not reach the division
        // below.
        if (t >= 1.f || now + Epsilon >= start + length) {
            part->update(1.f);
            // The part stopped the sequence from inside its update; Sequence::stop has already
            // stopped that part, so it is left alone.
            if (!m_target) return;
            part->stop();
            ++m_current;
            m_currentStarted = false;
            start += length;
            continue;
        }
        part->update((now - start) / length);
        return;
    }
}

void Sequence::stop()
{
    // Earlier parts were stopped as they finished and later ones have not started, so just the
    // current part can need a stop.
    if (m_currentStarted && m_current < m_actions.size()) m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

// --- Spawn

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(longestDuration(actions)), m_actions(std::move(actions))
{
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return make(new Spawn(keepNonNull(actions))); }

Spawn* Spawn::clone() const { return create(clones(m_actions)); }

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Cleared on each start, so a Spawn inside a Repeat runs all its parts again.
    m_finished.assign(m_actions.size(), false);
    for (auto& a : m_actions) a->startWithTarget(target);
}

void Spawn::update(float t)
{
    const float now = t * m_duration;
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* part = m_actions[i].get();
        const float length = part->getDuration();
        // A 1 s part in a 2 s spawn ends at t = 0.5, where now = 1; it is then skipped while
        // longer parts go on.
        if (t >= 1.f || now + Epsilon >= length) {
            m_finished[i] = true;
            part->update(1.f);
            if (m_target) part->stop();
        } else {
            part->update(now / length);
        }
    }
}

void Spawn::stop()
{
    for (size_t i = 0; i < m_actions.size(); ++i) {
        // The size check covers a stop before the first start, when m_finished is still empty.
        if (i < m_finished.size() && !m_finished[i]) m_actions[i]->stop();
    }
    ActionInterval::stop();
}

// --- Repeat

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), m_inner(action), m_times(times)
{
}

// Null is caught here because the constructor reads the duration of the action.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return action ? make(new Repeat(action, times)) : nullptr; }

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_pass = 0;
    // With 0 times the inner action is neither started, updated nor stopped.
    if (m_times > 0) m_inner->startWithTarget(target);
}

// Completes each pass whose end has been reached, then updates the pass in progress. An inner
// action of 2 s run 3 times lasts 6 s; t = 0.75 gives now = 4.5, so two passes are complete and
// the third gets (4.5 - 4) / 2 = 0.25.
void Repeat::update(float t)
{
    const float length = m_inner->getDuration();
    const float now = t * m_duration;
    while (m_target && m_pass < m_times) {
        const float passEnd = length * static_cast<float>(m_pass + 1);
        if (t >= 1.f || now + Epsilon >= passEnd) {
            m_inner->update(1.f);
            if (!m_target) return;
            // Between passes the inner action is started again without a stop(), so its
            // startWithTarget must reset whatever the last pass left.
            if (++m_pass < m_times) {
                m_inner->startWithTarget(m_target);
            } else {
                m_inner->stop();
            }
            continue;
        }
        m_inner->update((now - length * static_cast<float>(m_pass)) / length);
        return;
    }
}

void Repeat::stop()
{
    // After the last pass m_pass equals m_times, which keeps the inner action from being stopped a
    // second time.
    if (m_pass < m_times) m_inner->stop();
    ActionInterval::stop();
}

// --- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) { return action ? make(new RepeatForever(action)) : nullptr; }

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    m_inner->step(dt);
    // A zero-length inner action runs once per frame rather than spinning.
    if (m_inner->getDuration() <= 0.f) {
        if (m_target) m_inner->startWithTarget(m_target);
        return;
    }
    // One long frame may cover several passes: an inner length of 0.5 s and dt = 1.2 leave 0.7 s
    // for the second pass and 0.2 s for the third.
    while (m_target && m_inner->isDone()) {
        const float over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->startWithTarget(m_target);
        // isDone() is true slightly before the full length, so the remainder can be a little below
        // zero.
        m_inner->step(std::max(0.f, over));
    }
}

void RepeatForever::stop()
{
    m_inner->stop();
    Action::stop();
}

// --- Speed

Speed* Speed::create(Action* action, float speed) { return action ? make(new Speed(action, speed)) : nullptr; }

// Copies the present speed, including a change made through setSpeed.
Speed* Speed::clone() const { return create(m_inner->clone(), m_speed); }

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::stop()
{
    m_inner->stop();
    Action::stop();
}

} // namespace engine
