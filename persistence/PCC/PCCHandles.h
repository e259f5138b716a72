// The counted handles of the catalog tree. Every node keeps its own 16-bit count; a handle adds
// one reference while it holds the node. The modifiable form lets its holder change the node,
// the read-only form (RcHandle<const ...>) only read it. Visitors that read a tree are given
// read-only handles; one that hands a node it found back to a client who may change it turns
// the handle into a modifiable one with writable().
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"

namespace PCC
{

class CCatalogNode;
class CCatalogEntry;
class CCatalogFolder;

using CCatalogNodeHandle = RcHandle<CCatalogNode>;
using CCatalogNodeConstHandle = RcHandle<const CCatalogNode>;
using CCatalogEntryHandle = RcHandle<CCatalogEntry>;
using CCatalogEntryConstHandle = RcHandle<const CCatalogEntry>;
using CCatalogFolderHandle = RcHandle<CCatalogFolder>;
using CCatalogFolderConstHandle = RcHandle<const CCatalogFolder>;

template <class T> RcHandle<T> writable(const RcHandle<const T>& handle)
{
    return RcHandle<T>(const_cast<T*>(handle.get()));
}

} // namespace PCC
