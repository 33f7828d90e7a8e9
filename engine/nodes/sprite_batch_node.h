// SpriteBatchNode: a parent for many sprites of one texture. The renderer already merges
// consecutive quads of one texture, so the batch's job is to keep its children on that texture
// (a child of another texture is refused with a warning) and in one run of draws.
#pragma once

#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "engine/render/blend_func.h"
#include "engine/render/texture2d.h"

namespace engine {

class Sprite;

class SpriteBatchNode : public Node {
public:
    static constexpr int DEFAULT_CAPACITY = 29;

    // An image file through the texture cache; nullptr when it cannot be loaded.
    static SpriteBatchNode* create(const std::string& imageFile, int capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);

    SpriteBatchNode() = default;
    bool initWithTexture(Texture2D* texture, int capacity);
    bool initWithFile(const std::string& imageFile, int capacity);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    // The capacity is a reservation hint only: the batch grows as needed.
    int getCapacity() const { return capacity_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Only sprites of the batch's texture are accepted.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

private:
    bool accepts(Node* child) const;

    RefPtr<Texture2D> texture_;
    int capacity_ = DEFAULT_CAPACITY;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};

}  // namespace engine
