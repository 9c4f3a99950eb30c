@0 = global i32 0
declare void @g()
define i32 @numbered(i32 %named, i32 %0) {
  %2 = add i32 %named, %0
  call void @g()
  br label %loop
loop:
  %3 = icmp eq i32 %2, 0
  br i1 %3, label %loop, label %4
4:
  ret i32 %2
}
define void @1() {
  unreachable
}
