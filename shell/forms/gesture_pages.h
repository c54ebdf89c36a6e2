// The three pages of the gesture tutorial. Each loads its template and sets its texts from the
// language once, when it is made; the pictures are the skin's.
#pragma once

#include "skin_ui/node/list_item.h"

class Node;
class Properties;
class TextNode;

// Run a program: a picture and one text.
class GestureRun : public ListItem {
public:
    explicit GestureRun(Properties& store);

private:
    Node* image_ = nullptr;
    TextNode* text_ = nullptr;
};

// A tip: one text.
class GestureTip : public ListItem {
public:
    explicit GestureTip(Properties& store);

private:
    TextNode* text_ = nullptr;
};

// The menu gesture: two texts and a picture.
class GestureMenu : public ListItem {
public:
    explicit GestureMenu(Properties& store);

private:
    TextNode* text1_ = nullptr;
    TextNode* text2_ = nullptr;
    Node* image_ = nullptr;
};
