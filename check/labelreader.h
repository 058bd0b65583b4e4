#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace check {

// A field as the check reads it: without its leading markup tags, underline
// tags and title, "<kanma>" read as the comma it stands for.
struct FieldText
{
    QString title; // the caption before the first ":" or "：", trimmed; empty without one
    QString body;  // what follows it (the whole text without a title), trimmed
};

// A caption is short and holds no list: a colon after a parenthesis or a
// separator belongs to the text ("ビタミンE:大豆由来"), not to a title.
FieldText readField(QStringView stored);

// What the parentheses after an ingredient hold.
enum class GroupKind {
    List,        // the ingredient's own ingredients: "(じゃがいも、マヨネーズ)", "(国産)"
    Declaration, // "(卵・乳成分を含む)"
    Derived,     // an additive's source: "(大豆由来)", "(ビタミンE:大豆由来)"
    Collective,  // the note for the whole list: "(一部に小麦・卵を含む)"
};

struct IngredientGroup;

// One ingredient of a list, with the parentheses that follow it.
struct Ingredient
{
    QString text;  // as written, without its parentheses, trimmed
    QString match; // the same in match form
    bool additive = false; // after the separator where the additives begin
    std::vector<IngredientGroup> groups;
};

struct IngredientGroup
{
    GroupKind kind = GroupKind::List;
    QString text;          // what the parentheses hold, as written
    QString names;         // Declaration, Derived, Collective: the part that names allergens, in match form
    bool outdated = false; // Collective written "原材料の一部に…を含む", the form of before 2020
    std::vector<Ingredient> items; // List: its ingredients
};

struct IngredientList
{
    std::vector<Ingredient> items;
    bool additivesSetApart = false; // a "／" (or "/", or a line break) starts the additives
};

// Reads a list of ingredients: split at "、" (or the half-width "､" the
// registration screen stores it as), ",", "，", and at "／" or "/"
// or a line break, where the additives begin; each parenthesis, half-width or
// full-width, stays with the ingredient before it. A collective note written
// without parentheses ("一部に小麦・卵を含む") counts as one. With
// `additives`, every ingredient of the list is an additive (a line of their own).
IngredientList readIngredients(QStringView body, bool additives = false);

// The ingredients field as the label shows it: the first "?" or "？", where the
// list continues on a second label, separates two ingredients.
IngredientList readIngredientsField(QStringView stored);

} // namespace check
