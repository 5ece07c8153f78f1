// The simple commands inside a shell script, as far as the text shows them:
// enough to find "$(COMPILE) -c -o foo.o foo.c && mv ..." and the directory
// a "cd sub &&" before it moved to.  Substitutions ($(...), `...`, $VAR) stay
// as written: their values are the shell's business.
#include <string>
#include <string_view>
#include <vector>

#include "core/char_class.h"
#include "exec/compile_db_match_internal.h"
#include "platform/drive_letters.h"
#include "platform/paths.h"

namespace exec {

namespace {

// Skipped at the front of a command, so that "if ! gcc -c a.c" gives the words gcc, -c and a.c.
constexpr std::string_view leading_reserved_words[] = {"if", "then", "else", "elif", "while", "until",
                                                       "do", "!",    "{",    "}",    "time"};

// Only letters, digits and '_' may stand before the first '=', and no digit may come first:
// "CFLAGS=-O2" is an assignment, "-DX=1" is an argument.
bool is_assignment(const std::string& word) {
  if (word.empty() || !(core::is_alpha(word[0]) || word[0] == '_')) return false;
  for (char c : word) {
    if (c == '=') return true;
    if (!core::is_alnum(c) && c != '_') return false;
  }
  return false;
}

bool is_absolute(std::string_view path) {
  if (!path.empty() && platform::is_dir_separator(path[0])) return true;
  return platform::has_drive_letters() && path.size() > 2 && path[1] == ':' &&
         platform::is_dir_separator(path[2]);
}

// `target` taken from `directory`, "." and ".." resolved by text as the
// shell's cd does.
std::string change_directory(const std::string& directory, const std::string& target) {
  // From "/a/b", the target "../c" gives "/a/b/../c"; the loop builds "/a/b", cuts it to "/a" at
  // the ".." and ends with "/a/c".
  std::string joined = is_absolute(target) ? target : directory + "/" + target;
  std::string result;
  size_t start = 0;
  if (platform::has_drive_letters() && joined.size() > 1 && joined[1] == ':') {
    result = joined.substr(0, 2);
    start = 2;
  }
  // Nothing before `root` is cut, so ".." at the top stays there and a drive prefix survives.
  size_t root = result.size();
  while (start <= joined.size()) {
    size_t end = start;
    while (end < joined.size() && !platform::is_dir_separator(joined[end])) ++end;
    std::string_view segment(joined.data() + start, end - start);
    if (segment == "..") {
      size_t cut = result.size();
      while (cut > root && result[cut - 1] != '/') --cut;
      result.erase(cut > root ? cut - 1 : root);
    } else if (!segment.empty() && segment != ".") {
      result += '/';
      result += segment;
    }
    start = end + 1;
  }
  if (result.size() == root) result += '/';
  return result;
}

// Reads the script once from left to right. Each step() consumes at least one character or stops
// the run; characters gather in word_, end_word() moves them to words_, and end_command() turns
// words_ into a command or a change of directory_. One object serves one run, which moves the
// commands out.
class script_splitter {
 public:
  script_splitter(std::string_view script, const std::string& directory)
      : text_(script), directory_(directory) {}

  std::vector<shell_command> run() {
    while (at_ < text_.size() && !stopped_) step();
    end_command();
    return std::move(commands_);
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  // Empty once a cd cannot be followed, and then until a ')' brings back a saved directory.
  std::string directory_;
  std::vector<std::string> directories_;  // saved on entering ( ... )
  std::vector<std::string> words_;
  std::string word_;
  // Kept apart from word_ because a quoted empty string, "" or '', is a word with no characters.
  bool in_word_ = false;
  bool skip_next_word_ = false;  // the target of a redirection
  bool stopped_ = false;
  std::vector<shell_command> commands_;

  // Past the end it gives '\0', so look-ahead needs no bounds check of its own.
  char peek(size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

  void end_word() {
    if (!in_word_) return;
    if (skip_next_word_) {
      skip_next_word_ = false;
    } else {
      words_.push_back(std::move(word_));
    }
    word_.clear();
    in_word_ = false;
  }

  void end_command() {
    end_word();
    // An operator with no target before the separator must not swallow the first word of the next
    // command.
    skip_next_word_ = false;
    size_t first = 0;
    while (first < words_.size()) {
      bool reserved = false;
      for (std::string_view word : leading_reserved_words) reserved = reserved || words_[first] == word;
      if (!reserved && !is_assignment(words_[first])) break;
      ++first;
    }
    if (first < words_.size()) {
      std::vector<std::string> words(words_.begin() + static_cast<long>(first), words_.end());
      if (words[0] == "cd") {
        follow_cd(words);
      } else {
        commands_.push_back({std::move(words), directory_});
      }
    }
    words_.clear();
  }

  void follow_cd(const std::vector<std::string>& words) {
    size_t i = 1;
    while (i < words.size() && words[i].size() > 1 && words[i][0] == '-') ++i;
    // A single operand of literal text can be followed. "cd", "cd -", "cd a b" and "cd $DIR" make
    // the directory unknown.
    bool plain = i + 1 == words.size() && words[i] != "-" && words[i].find_first_of("$`~") == std::string::npos;
    directory_ = plain && !directory_.empty() ? change_directory(directory_, words[i]) : std::string();
  }

  // Copies a $(...), ${...} or `...` whole into the word, nested ones and
  // quoted parts included.
  void copy_substitution() {
    char open = peek() == '`' ? '`' : peek(1);
    char close = open == '(' ? ')' : open == '{' ? '}' : '`';
    size_t start = at_;
    at_ += open == '`' ? 1 : 2;
    int depth = 1;
    char quote = 0;
    while (at_ < text_.size() && depth > 0) {
      char c = text_[at_++];
      if (c == '\\' && quote != '\'') {
        if (at_ < text_.size()) ++at_;
      } else if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == close) {
        // In "$(a $(b))" the depth goes 1, 2, 1, 0. Backquotes do not nest: the next one outside
        // quotes and escapes closes.
        --depth;
      } else if (c == open && open != '`') {
        ++depth;
      }
    }
    word_.append(text_.substr(start, at_ - start));
    in_word_ = true;
  }

  void double_quoted() {
    ++at_;
    in_word_ = true;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_];
      // Between double quotes a backslash escapes only these characters; before another one it
      // stays, so "a\b" keeps both.
      if (c == '\\' && std::string_view("$`\"\\\n").find(peek(1)) != std::string_view::npos &&
          peek(1) != '\0') {
        if (peek(1) != '\n') word_.push_back(peek(1));
        at_ += 2;
      } else if ((c == '$' && (peek(1) == '(' || peek(1) == '{')) || c == '`') {
        copy_substitution();
      } else {
        word_.push_back(c);
        ++at_;
      }
    }
    // Steps over the closing quote. Without one, at_ ends one past the text, which peek() and the
    // loop in run() allow for.
    ++at_;
  }

  void redirection() {
    // A word of digits right before the operator is the descriptor number.
    bool digits = in_word_ && !word_.empty();
    // In "2>log" the 2 is dropped with the operator; in "a2>log" the word a2 stays an argument.
    for (char c : word_) digits = digits && core::is_digit(c);
    if (digits) {
      word_.clear();
      in_word_ = false;
    }
    end_word();
    // "<<<" is let through: it is consumed in two rounds, and the word after it is skipped as a
    // target.
    if (peek() == '<' && peek(1) == '<' && peek(2) != '<') {
      // A here-document's body follows on the next lines; nothing after
      // it can be read as commands.
      end_command();
      stopped_ = true;
      return;
    }
    if (peek() == '&') ++at_;
    ++at_;
    // Takes the second character of ">>", ">&", ">|", "<&" or "<>"; in "2>&1" the 1 is then
    // skipped as the target.
    if (peek() == '>' || peek() == '&' || peek() == '|' || peek() == '<') ++at_;
    skip_next_word_ = true;
  }

  void step() {
    char c = text_[at_];
    switch (c) {
      case ' ':
      case '\t':
        end_word();
        ++at_;
        return;
      case '\n':
      case ';':
      case '|':
        end_command();
        at_ += peek(1) == c ? 2u : 1u;
        return;
      case '&':
        if (peek(1) == '>') return redirection();
        end_command();
        at_ += peek(1) == '&' ? 2u : 1u;
        return;
      case '(':
        end_command();
        // A cd between the parentheses ends with them, so the outer directory is saved here.
        directories_.push_back(directory_);
        ++at_;
        return;
      case ')':
        end_command();
        if (!directories_.empty()) {
          directory_ = directories_.back();
          directories_.pop_back();
        }
        ++at_;
        return;
      case '<':
      case '>':
        return redirection();
      case '#':
        // Inside a word, as in "a#b", '#' is an ordinary character. The newline is left for the
        // next step, which ends the command.
        if (!in_word_) {
          while (at_ < text_.size() && text_[at_] != '\n') ++at_;
          return;
        }
        break;
      case '\\':
        // A backslash before a newline adds nothing and does not end the word, so a word can go on
        // across the two lines.
        if (peek(1) != '\n' && peek(1) != '\0') {
          word_.push_back(peek(1));
          in_word_ = true;
        }
        at_ += peek(1) == '\0' ? 1u : 2u;
        return;
      case '\'': {
        size_t close = text_.find('\'', at_ + 1);
        if (close == std::string_view::npos) close = text_.size();
        word_.append(text_.substr(at_ + 1, close - at_ - 1));
        in_word_ = true;
        at_ = close + 1;
        return;
      }
      case '"':
        return double_quoted();
      case '`':
        return copy_substitution();
      case '$':
        if (peek(1) == '(' || peek(1) == '{') return copy_substitution();
        break;
      default:
        break;
    }
    word_.push_back(c);
    in_word_ = true;
    ++at_;
  }
};

}  // namespace

std::vector<shell_command> split_shell_script(std::string_view script, const std::string& directory) {
  return script_splitter(script, directory).run();
}

}  // namespace exec
