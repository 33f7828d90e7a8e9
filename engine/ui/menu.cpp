// Menu touch tracking and item layout.
#include "engine/ui/menu.h"

#include "engine/core/create_helpers.h"
#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"

namespace engine {

// Turns one finger's touch into the selection and activation of an item. Initialisation builds the
// listener and onEnter registers it; the listener then calls the virtual touch handlers, which
// share state_ and selectedItem_. A claimed touch moves state_ to TrackingTouch, and its end, its
// cancellation or onExit moves it back to Waiting. The two align methods stand apart from this and
// only set child positions.
Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(&Menu::initWithArray, items);
}

Menu::Menu() = default;
Menu::~Menu() = default;

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    enabled_ = true;
    // A menu fills the window and stands at its centre; items are placed around that origin.
    const Size win = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(win);
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    // Null entries are skipped without using up a z value, so {A, null, B} gives A z 0 and B z 1.
    for (MenuItem* item : items)
        if (item) addChild(item, z++);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    state_ = State::Waiting;
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // The menu may enter more than once; the check keeps the same listener from being added twice.
    if (!listener_->isRegistered()) getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Menu::onExit() {
    // Leaving in mid-touch drops the touch without activating. If state_ stayed TrackingTouch,
    // onTouchBegan would refuse every touch after the menu enters again.
    if (state_ == State::TrackingTouch) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
        state_ = State::Waiting;
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Only the item is forgotten: state_ stays as it is, so a tracked finger can still slide to
    // another item, and lifting it before that activates nothing.
    if (selectedItem_.get() == child) selectedItem_ = nullptr;
    Layer::removeChild(child, cleanup);
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // Walks from the last child back, so where two items overlap the later one wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(location)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // Requiring Waiting also turns away a second finger while the first is tracked.
    if (state_ != State::Waiting || !isVisible() || !enabled_) return false;
    // A hidden ancestor hides the menu although the menu's own visible flag stays true.
    for (Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    selectedItem_ = getItemForTouch(touch);
    if (!selectedItem_) return false;
    state_ = State::TrackingTouch;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    MenuItem* current = getItemForTouch(touch);
    // Staying on one item, or on none, changes nothing, so selected() runs once per entry. Sliding
    // from A over a gap to B unselects A, holds null, then selects B.
    if (current == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*) {
    if (state_ != State::TrackingTouch) return;
    // The callback may replace the scene or remove this menu; keep both alive through it.
    RefPtr<Menu> keep(this);
    // The item comes from the last began or moved event, not from a new hit test. The members are
    // reset before activate() so that the callback finds the menu already Waiting.
    RefPtr<MenuItem> item = selectedItem_;
    selectedItem_ = nullptr;
    state_ = State::Waiting;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (state_ != State::TrackingTouch) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    state_ = State::Waiting;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding cancels the gap added after the last item. Heights 20, 30 and 10 with
    // padding 5 give 70, so y starts at 35 and the centres fall at 25, -5 and -30.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    // Widths 40 and 60 with padding 10 total 110, so x starts at -55 and the centres fall at -35
    // and 25.
    float x = -width / 2.0f;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2.0f, 0));
        x += w + padding;
    }
}

}  // namespace engine
