#pragma once

#include <QStringView>

namespace store {
struct ProductRecord;
}

namespace check {

// The items the Food Labelling Standard asks of every label, by the record's
// fields: 名称, 原材料名, 内容量, 保存方法 and the responsible party (責任者).
// The expiry block is one too, unless its title hides it.
inline constexpr const char *kMandatoryItems[] = {"categoryName", "ingredients", "netContent", "storage", "responsible"};

// Whether the field holds a mandatory item of this label: one of the above,
// the expiry block, or a spare line that holds the additives (titled 添加物).
bool isMandatoryItem(const store::ProductRecord &record, QStringView field);

// The title of a spare line that holds the additives on a line of their own.
inline constexpr QStringView kAdditivesTitle = u"添加物";

} // namespace check
