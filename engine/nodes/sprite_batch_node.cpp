// Sprite batches.
#include "engine/nodes/sprite_batch_node.h"

#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/core/create_helpers.h"
#include "engine/nodes/sprite.h"

namespace engine {

// Builds a batch around one texture and decides which nodes may become its children. Creation ends
// in initWithTexture, which refuses a null texture, so a batch starts out with one for accepts to
// compare against. Each addChild overload asks accepts first and only then calls the matching Node
// overload.
SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, int capacity) {
    return createAutoreleased<SpriteBatchNode>(&SpriteBatchNode::initWithFile, imageFile, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    return createAutoreleased<SpriteBatchNode>(&SpriteBatchNode::initWithTexture, texture, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!texture || !Node::init()) return false;
    texture_ = texture;
    // Zero or a negative capacity falls back to the default of 29.
    capacity_ = capacity > 0 ? capacity : DEFAULT_CAPACITY;
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& imageFile, int capacity) {
    // A null image result needs no check here, because initWithTexture returns false for it.
    return initWithTexture(TextureCache::getInstance()->addImage(imageFile), capacity);
}

bool SpriteBatchNode::accepts(Node* child) const {
    // The cast also yields null for a null child, which is therefore refused with the same
    // warning.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        ENGINE_LOG_WARN("sprite batch: only sprites can be added");
        return false;
    }
    // Compares texture pointers, not names or contents, so an equal image held in another texture
    // object is refused.
    if (sprite->getTexture() != texture_.get()) {
        ENGINE_LOG_WARN("sprite batch: a sprite of texture %s cannot join the batch of %s",
                        sprite->getTexture() ? sprite->getTexture()->getName().c_str() : "(none)",
                        texture_->getName().c_str());
        return false;
    }
    return true;
}

void SpriteBatchNode::addChild(Node* child) {
    // A refused child is not attached, and the caller learns of it only through the log.
    if (accepts(child)) Node::addChild(child);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder) {
    if (accepts(child)) Node::addChild(child, localZOrder);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (accepts(child)) Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (accepts(child)) Node::addChild(child, localZOrder, name);
}

}  // namespace engine
