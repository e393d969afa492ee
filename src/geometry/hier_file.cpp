#include "geometry/hier_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/address_numbers.h"
#include "foundation/atomic_file.h"
#include "foundation/number_text.h"
#include "foundation/ordered_pieces.h"
#include "foundation/parallel_for.h"
#include "foundation/plain_tokens.h"
#include "foundation/preorder_numbers.h"
#include "foundation/walk_marks.h"
#include "geometry/geo_scanner.h"
#include "geometry/digit_words.h"
#include "geometry/geo_text.h"
#include "geometry/hot_inline.h"
#include "geometry/real_text.h"

namespace zavo {

namespace {

using Node = HierNode<int, GEO_Box>;

// The node records as read, before the tree is checked and made: each
// record's number, box, next link and kind, and its child numbers or ids.
class Records {
public:
  struct Head {
    GEO_Box box;
    int index = 0;
    int next = 0;
    std::uint32_t itemsEnd = 0;  // its items end here; they start where the previous record's end
    bool interior = false;
  };

  std::size_t Count() const { return heads_.size(); }
  const Head& At(std::size_t r) const { return heads_[r]; }
  const int* ItemsBegin(std::size_t r) const { return items_.data() + (r == 0 ? 0 : heads_[r - 1].itemsEnd); }
  const int* ItemsEnd(std::size_t r) const { return items_.data() + heads_[r].itemsEnd; }

  // A piece of text of this length holds some hundred characters a record.
  void Reserve(std::size_t bytes) {
    heads_.reserve(bytes / 64 + 4);
    items_.reserve(bytes / 32 + 8);
  }
  // The items of a record being read, then the record itself; or the
  // record's items dropped.
  void AddItem(int item) { items_.push_back(item); }
  void Add(const Head& head) {
    heads_.push_back(head);
    heads_.back().itemsEnd = static_cast<std::uint32_t>(items_.size());
  }
  void DropItems() { items_.resize(heads_.empty() ? 0 : heads_.back().itemsEnd); }

private:
  std::vector<Head> heads_;
  std::vector<int> items_;
};

// The records as the scanner reads them: false when the text does not fit.
class Reader {
public:
  explicit Reader(std::istream& in) : scanner_(in) { scanner_.Next(); }

  bool Read(int& n, int& root, Records& records) {
    if (!Number(n) || n < 2) return false;
    if (!Number(root) || root < 1 || root >= n) return false;
    // Each record takes several tokens: the loop ends with the text, whatever N says.
    for (int r = 1; r < n; ++r) {
      if (!ReadRecord(n, records)) return false;
    }
    return true;
  }

private:
  // A number token truncated toward zero into an int.
  bool Number(int& value) {
    if (!TokenToInt(scanner_, value)) return false;
    scanner_.Next();
    return true;
  }

  bool ReadRecord(int n, Records& records) {
    Records::Head head;
    int kind = 0;
    int count = 0;
    if (!Number(head.index) || head.index < 1 || head.index >= n) return false;
    if (!ReadNumberRecord6(scanner_, head.box)) return false;
    if (!Number(head.next) || !Number(kind) || !Number(count) || count < 0) return false;
    head.interior = kind == 1;
    for (int i = 0; i < count; ++i) {
      int item = 0;
      if (!Number(item)) return false;
      records.AddItem(item);
    }
    records.Add(head);
    return true;
  }

  GeoScanner scanner_;
};

// One record as the writer lays it out, added to the records; nothing added
// when the text is not one.
bool ReadPlainRecord(PlainTokens& in, std::string_view text, int n, Records& records) {
  Records::Head head;
  int kind = 0;
  int count = 0;
  if (!in.Integer(head.index) || head.index < 1 || head.index >= n) return false;
  double v[6];
  if (!in.Mark('[')) return false;
  for (int i = 0; i < 6; ++i) {
    if ((i > 0 && !in.Mark(',')) || !in.Number(v[i])) return false;
  }
  if (!in.Mark(']')) return false;
  head.box.SetPoint({v[0], v[2], v[4]});
  head.box.Extend({v[1], v[3], v[5]});
  if (!in.Integer(head.next) || !in.Integer(kind) || !in.Integer(count) || count < 0) return false;
  head.interior = kind == 1;
  // Each item takes at least two characters: a count beyond what the text
  // can hold is a broken file, never an allocation.
  if (static_cast<std::size_t>(count) > text.size() / 2 + 1) return false;
  for (int i = 0; i < count; ++i) {
    int item = 0;
    if (!in.Integer(item)) {
      records.DropItems();
      return false;
    }
    records.AddItem(item);
  }
  records.Add(head);
  return true;
}

// Where a record starts in text[from, to): a number followed by "[" (inside
// a record, "[" follows only its number).
std::size_t FindRecord(std::string_view text, std::size_t from, std::size_t to) {
  PlainTokens in(text, from);
  for (;;) {
    const std::size_t at = in.TokenStart();
    if (at >= to) return RecordPiece<Records>::kNone;
    PlainTokens look(text, at);
    int number = 0;
    if (look.Integer(number) && look.Mark('[')) return at;
    in.SkipToken();
  }
}

// The same records read from text as the writer lays it out, without the
// scanner, in pieces; false for any text outside that plain form (the scanner
// then decides). Reads what the scanner reads wherever it succeeds.
bool ReadPlain(std::string_view text, PieceSizes sizes, int& n, int& root, std::vector<RecordPiece<Records>>& pieces) {
  PlainTokens in(text);
  if (!in.Integer(n) || n < 2) return false;
  if (!in.Integer(root) || root < 1 || root >= n) return false;
  // A record takes at least ten tokens (a plain token at least two characters).
  if (static_cast<std::size_t>(n - 1) > text.size() / 20 + 1) return false;
  std::size_t end = 0;
  const auto read = [&text, n](PlainTokens& cursor, Records& records) {
    return ReadPlainRecord(cursor, text, n, records);
  };
  if (ReadRecordPieces<Records>(text, in.Position(), static_cast<std::size_t>(n - 1), sizes, FindRecord, read,
                                pieces, end)) {
    return true;
  }
  // Pieces that did not fit together: one piece decides.
  return sizes.threads > 1 &&
         ReadRecordPieces<Records>(text, in.Position(), static_cast<std::size_t>(n - 1), PieceSizes{1, sizes.minBytes},
                                   FindRecord, read, pieces, end);
}

class TreeMaker {
public:
  TreeMaker(const std::vector<RecordPiece<Records>>& pieces, std::uint32_t faceCount, int threads)
      : pieces_(pieces), faceCount_(faceCount), threads_(threads) {}

  // Checks what was read and makes the nodes under the root.
  Node* MakeTree(int n, int root) {
    // The piece and the place in it of each number's record.
    at_.assign(static_cast<std::size_t>(n), Where{});
    for (std::uint32_t p = 0; p < pieces_.size(); ++p) {
      const Records& records = pieces_[p].sink;
      for (std::size_t r = 0; r < records.Count(); ++r) {
        Where& slot = at_[static_cast<std::size_t>(records.At(r).index)];
        if (slot.piece != kNoPiece) return nullptr;  // a number with two records, another with none
        slot = {p, static_cast<std::uint32_t>(r)};
      }
    }
    std::vector<char> reached(static_cast<std::size_t>(n), 0);
    std::vector<char> seen(faceCount_, 0);
    if (!CheckReached(n, root, reached.data(), seen.data())) return nullptr;
    for (char s : seen) {
      if (!s) return nullptr;
    }

    // The nodes are made and then linked on the loading threads, each block
    // of numbers on one of them.
    std::vector<std::unique_ptr<Node>> nodes(static_cast<std::size_t>(n));
    const std::size_t blocks = (static_cast<std::size_t>(n) + kBlock - 1) / kBlock;
    const auto eachNumber = [&](std::size_t block, const auto& fn) {
      const std::size_t end = std::min(static_cast<std::size_t>(n), (block + 1) * kBlock);
      for (std::size_t i = std::max<std::size_t>(block * kBlock, 1); i < end; ++i) {
        if (reached[i]) fn(i);
      }
    };
    ParallelFor(blocks, threads_, [&](std::size_t block) {
      eachNumber(block, [&](std::size_t i) { nodes[i] = std::make_unique<Node>(); });
    });
    try {
      ParallelFor(blocks, threads_, [&](std::size_t block) {
        eachNumber(block, [&](std::size_t i) {
          Node* node = nodes[i].get();
          const Where where = at_[i];
          const Records& records = pieces_[where.piece].sink;
          const Records::Head& head = records.At(where.record);
          const int* items = records.ItemsBegin(where.record);
          const auto count = static_cast<std::uint32_t>(records.ItemsEnd(where.record) - items);
          node->box = head.box;
          node->next = nodes[static_cast<std::size_t>(head.next)].get();  // null for 0 and for dropped nodes
          if (head.interior) {
            node->children.SetSize(count);
            for (std::uint32_t c = 0; c < count; ++c) {
              node->children[c] = nodes[static_cast<std::size_t>(items[c])].get();
            }
          } else {
            node->elements.SetSize(count);
            for (std::uint32_t c = 0; c < count; ++c) node->elements[c] = items[c];
          }
        });
      });
    } catch (...) {
      // Every node is still owned by the table: unlink before it frees them.
      for (auto& node : nodes) {
        if (node) node->children.SetSize(0);
      }
      throw;
    }
    // The root owns the rest now.
    Node* top = nodes[static_cast<std::size_t>(root)].get();
    for (auto& node : nodes) (void)node.release();
    return top;
  }

private:
  static constexpr std::uint32_t kNoPiece = static_cast<std::uint32_t>(-1);
  static constexpr std::size_t kBlock = 8192;  // a small tree stays on one thread
  using Met = std::pair<int, int>;  // a number and its depth

  // Walks the tree from the root, marking each number reached and each face
  // seen: false when a number is reached twice (shared, or in a cycle) or
  // too deep, a next link or child is out of range, or a face is out of
  // range or seen twice. A large tree is walked on the loading threads: its
  // top breadth first here, then each subtree below on a thread. The marks
  // are then exchanged atomically, so that whichever thread meets a number
  // or face second finds it marked; what is found wrong does not depend on
  // the order of the walk.
  bool CheckReached(int n, int root, char* reached, char* seen) const {
    std::vector<Met> pending{{root, 1}};
    if (threads_ <= 1 || static_cast<std::size_t>(n) < 2 * kBlock) return Walk<false>(pending, n, reached, seen);
    return WalkTopThenSubtrees(
        pending, 16 * static_cast<std::size_t>(threads_), threads_,
        [&](Met met, const auto& push) { return Visit<false>(met, n, reached, seen, push); },
        [] { return true; }, [](std::size_t) {},
        [&](std::size_t, Met met) {
          std::vector<Met> stack{met};
          return Walk<true>(stack, n, reached, seen);
        });
  }

  // The subtrees of the numbers on the stack, depth first; shared: other
  // threads walk beside this one.
  template <bool kShared>
  bool Walk(std::vector<Met>& stack, int n, char* reached, char* seen) const {
    return WalkDepthFirst(stack, [&](Met met, const auto& push) {
      return Visit<kShared>(met, n, reached, seen, push);
    });
  }

  // Marks one number reached and checks its record, handing on its children.
  template <bool kShared, class Push>
  bool Visit(Met met, int n, char* reached, char* seen, const Push& push) const {
    const auto [index, depth] = met;
    if (depth > kMaxHierarchyDepth || SetWalkMark<kShared>(reached[static_cast<std::size_t>(index)])) return false;
    const Where where = at_[static_cast<std::size_t>(index)];
    const Records& records = pieces_[where.piece].sink;
    const Records::Head& head = records.At(where.record);
    if (head.next < 0 || head.next >= n) return false;
    for (const int* item = records.ItemsBegin(where.record); item != records.ItemsEnd(where.record); ++item) {
      if (head.interior) {
        if (*item < 1 || *item >= n) return false;
        push(Met{*item, depth + 1});
      } else if (*item < 0 || static_cast<std::uint32_t>(*item) >= faceCount_ ||
                 SetWalkMark<kShared>(seen[static_cast<std::size_t>(*item)])) {
        return false;
      }
    }
    return true;
  }

  struct Where {
    std::uint32_t piece = kNoPiece;
    std::uint32_t record = 0;
  };

  const std::vector<RecordPiece<Records>>& pieces_;
  std::uint32_t faceCount_;
  int threads_;
  std::vector<Where> at_;
};

// The decimal text of a number counted up by one at a time, kept in place.
class CountedText {
public:
  static constexpr std::size_t kRoom = 24;

  explicit CountedText(std::size_t v) {
    std::memset(text_, '0', kRoom);
    length_ = static_cast<std::size_t>(std::to_chars(text_, text_ + kRoom, v).ptr - text_);
  }
  // The text, followed by kRoom - Length() characters of no meaning.
  const char* Text() const { return text_; }
  std::size_t Length() const { return length_; }
  void Next() {
    std::size_t k = length_;
    while (k > 0 && text_[k - 1] == '9') text_[--k] = '0';
    if (k > 0) {
      ++text_[k - 1];
    } else {
      // 9...9 became 0...0: a 1 in front.
      std::memmove(text_ + 1, text_, length_);
      text_[0] = '1';
      ++length_;
    }
  }

private:
  char text_[kRoom];
  std::size_t length_ = 0;
};

// A large tree's text is made in stretches of nodes on the loading threads,
// the records of a stretch gathered in a buffer that is added to the text
// whenever what comes next might not fit, and at the end.
constexpr std::size_t kNodesPerPiece = 512;
constexpr std::ptrdiff_t kNumberRoom = 21;  // a number and what follows it
// A record's head and up to 32 of its numbers.
constexpr std::size_t kRoom = 4 * kNumberRoom + 4 + kNumberRecord6Max + 32 * kNumberRoom;
// Some twenty records of a hundred characters; a text this short is copied
// by the library's word loops.
constexpr std::size_t kGathered = 2048;

// The box's sides as PutNumberRecord6 writes them (xmin, xmax, ymin, ymax,
// zmin, zmax), made in line: a record a node.
ZAVO_INLINE char* PutBoxRecord(char* out, const GEO_Box& box, RealTextMemo& reals) {
  std::memcpy(out, "[ ", 2);
  out = reals.Put(out + 2, box.xmin);
  // " , " written with one more character, which the real takes; written
  // out five times, without a loop's list of the sides.
  const auto next = [&reals](char* at, double side) {
    std::memcpy(at, " , ", 4);
    return reals.Put(at + 3, side);
  };
  out = next(out, box.xmax);
  out = next(out, box.ymin);
  out = next(out, box.ymax);
  out = next(out, box.zmin);
  out = next(out, box.zmax);
  std::memcpy(out, " ]", 2);
  return out + 2;
}

// Writes the text of the n - 1 numbered nodes: at(i) is node i, next(node)
// the number of its next link, and children(i) gives the numbers of node
// i's children one after the other.
template <class At, class NextOf, class Children>
void PutRecords(std::ostream& os, std::size_t n, int threads, const At& at, const NextOf& nextOf,
                const Children& children) {
  // Each number followed by one character.
  const auto number = [](char* out, long long v, char after) {
    if (static_cast<unsigned long long>(v) < 10) {
      // Most counts and next links.
      out[0] = static_cast<char>('0' + v);
      out[1] = after;
      return out + 2;
    }
    if constexpr (kDigitWords) {
      if (v > 0 && v < 1000000000) {
        out = PutDigitWords(out, static_cast<std::uint32_t>(v));
        *out = after;
        return out + 1;
      }
    }
    out = std::to_chars(out, out + 20, v).ptr;
    *out = after;
    return out + 1;
  };
  char head[24];
  std::string header(head, number(head, static_cast<long long>(n), '\n'));
  header += n > 1 ? "1\n" : "0\n";
  os.write(header.data(), static_cast<std::streamsize>(header.size()));
  const std::size_t entries = n - 1;
  // The pieces the threads hold at once (sixteen a thread, and a run of up
  // to 64 more) stay within about a quarter of the text: a smaller tree's
  // text is made by fewer threads, down to one, which holds a run of it at a
  // time, never the whole text beside the tree.
  const std::size_t pieces = (entries + kNodesPerPiece - 1) / kNodesPerPiece;
  const std::size_t shared = pieces / 4 > 64 + 16 ? (pieces / 4 - 64) / 16 : 1;
  threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), shared));
  FormatRunsInOrder(
      pieces, threads, kFileRun,
      [&](std::size_t piece, std::string& text) {
        const std::size_t first = 1 + piece * kNodesPerPiece;
        const std::size_t last = std::min(n, first + kNodesPerPiece);
        char buffer[kGathered + kRoom];
        char* const full = buffer + kGathered;
        char* p = buffer;
        // A box shares sides with its parent's, written a little before (the
        // memo kept by the thread from stretch to stretch).
        thread_local std::unique_ptr<RealTextMemo> memo;
        RealTextMemo& reals = ThreadMemo(memo);
        // The nodes' numbers follow one another.
        CountedText index(first);
        for (std::size_t i = first; i < last; ++i, index.Next()) {
          if (p > full) {
            text.append(buffer, static_cast<std::size_t>(p - buffer));
            p = buffer;
          }
          const Node* node = at(i);
          std::memcpy(p, index.Text(), CountedText::kRoom);
          p += index.Length();
          *p++ = '\n';
          p = PutBoxRecord(p, node->box, reals);
          *p++ = '\n';
          p = number(p, nextOf(node->next), '\n');
          const bool inner = node->children.Count() > 0;
          const std::uint32_t count = inner ? node->children.Count() : node->elements.Count();
          *p++ = inner ? '1' : '0';
          *p++ = '\n';
          p = number(p, count, '\n');
          // Up to 32 numbers fit in the room left after the head; a longer
          // record empties the buffer as it goes.
          const bool longer = count > 32;
          const auto roomFor = [&] {
            if (longer && p > full) {
              text.append(buffer, static_cast<std::size_t>(p - buffer));
              p = buffer;
            }
          };
          if (inner) {
            auto child = children(i);
            for (std::uint32_t c = 0; c < count; ++c) {
              roomFor();
              p = number(p, static_cast<long long>(child(node->children[c])), ' ');
            }
          } else {
            for (std::uint32_t c = 0; c < count; ++c) {
              roomFor();
              p = number(p, static_cast<long long>(node->elements[c]), ' ');
            }
          }
          *p++ = '\n';
        }
        text.append(buffer, static_cast<std::size_t>(p - buffer));
      },
      [&os](std::span<const std::string_view> texts) { return WriteTexts(os, texts); });
}

}  // namespace

void SaveHierarchy(std::ostream& os, const HierNode<int, GEO_Box>* root) {
  SaveHierarchy(os, root, LoadingThreads());
}

void SaveHierarchy(std::ostream& os, const HierNode<int, GEO_Box>* root, int threads) {
  // Pre-order: a node, then each child's subtree in child order; a node met
  // again keeps its first number. Number 0 is the empty entry.
  // A tree (each node met once) is numbered from its subtree sizes.
  PreorderNumbers<Node> numbers;
  if (root == nullptr || numbers.Make(root)) {
    const std::size_t n = root == nullptr ? 1 : numbers.Count();
    PutRecords(
        os, n, threads, [&numbers](std::size_t i) { return numbers.At(i); },
        [&numbers](const Node* next) { return numbers.Find(next); },
        [&numbers](std::size_t i) {
          return [&numbers, at = static_cast<std::uint32_t>(i + 1)](const Node* child) mutable {
            if (child == nullptr) return std::uint32_t{0};
            const std::uint32_t number = at;
            at = numbers.After(at);
            return number;
          };
        });
    return;
  }
  // Nodes met more than once: each numbered through a table of addresses
  // when first met (the table made at once at the size of the walk, up to a
  // bound).
  constexpr std::size_t kMostReserved = std::size_t{1} << 21;
  const std::size_t reserved = std::min(numbers.Walked(), kMostReserved);
  std::vector<const Node*> order{nullptr};
  std::vector<const Node*> pending{root};
  AddressNumbers index(reserved);
  order.reserve(reserved + 1);
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    if (node == nullptr || !index.Add(node, static_cast<std::uint32_t>(order.size()))) continue;
    order.push_back(node);
    for (std::uint32_t c = node->children.Count(); c > 0; --c) pending.push_back(node->children[c - 1]);
  }
  const auto indexOf = [&index](const Node* node) { return index.Find(node, 0); };
  PutRecords(
      os, order.size(), threads, [&order](std::size_t i) { return order[i]; }, indexOf,
      [&indexOf](std::size_t) { return indexOf; });
}

HierNode<int, GEO_Box>* LoadHierarchy(std::string_view text, std::uint32_t faceCount, PieceSizes sizes) {
  int n = 0;
  int root = 0;
  std::vector<RecordPiece<Records>> pieces;
  if (!ReadPlain(text, sizes, n, root, pieces)) {
    pieces.assign(1, RecordPiece<Records>());
    std::istringstream again{std::string(text)};
    if (!Reader(again).Read(n, root, pieces[0].sink)) return nullptr;
  }
  return TreeMaker(pieces, faceCount, sizes.threads).MakeTree(n, root);
}

HierNode<int, GEO_Box>* LoadHierarchy(std::istream& in, std::uint32_t faceCount, PieceSizes sizes) {
  return LoadHierarchy(ReadWholeStream(in), faceCount, sizes);
}

HierNode<int, GEO_Box>* LoadHierarchy(std::istream& in, std::uint32_t faceCount) {
  return LoadHierarchy(in, faceCount, PieceSizes{LoadingThreads()});
}

}  // namespace zavo
