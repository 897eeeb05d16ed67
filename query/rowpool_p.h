#pragma once

#include <cstddef>

namespace tessera {

// Storage for condition rows. A large query makes and drops rows by the
// hundred thousand; taking each from the general heap cost as much as reading
// them. Rows are cut one after the other from 1 MB blocks, and a block goes
// back to the system as a whole once every row cut from it is gone, so a tree
// torn down releases its memory block by block. A block that size is mapped
// for itself, so its pages cost nothing until rows are cut from them (cut
// aligned out of the heap, smaller blocks left a half-used gap beside each).
//
// Rows are still made, moved and destroyed one by one through
// std::unique_ptr<TFilterRow> (TFilterRow routes its operator new and delete
// here), so a row taken out by undo may outlive its model and its tree; its
// block simply stays until it goes. The space of a row destroyed early is not
// handed out again: a block whose other rows live on keeps it.
//
// Each thread cuts from a block of its own; a row may be destroyed on any
// thread (the count of live rows in a block is atomic).
namespace RowPool {

// Memory for a row of that size, aligned for any type.
void *Allocate(std::size_t size);
void Release(void *row, std::size_t size) noexcept;

// Larger rows get a block each.
inline constexpr std::size_t MaxSize = 1024;

} // namespace RowPool

} // namespace tessera
